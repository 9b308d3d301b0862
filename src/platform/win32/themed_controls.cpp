// The themed controls' activation context: made once from the exe's resource id 2,
// activated and deactivated by each scope with its cookie.
#include "platform/win32/themed_controls.h"

#include <string>

#include "platform/win32/exe_folder.h"

namespace tarnby::win32 {

namespace {

constexpr WORD kThemedControlsManifestId = 2;  // ISOLATIONAWARE_MANIFEST_RESOURCE_ID

// The one context of the process, released when the program ends.
class ThemedControlsContext {
  public:
    ThemedControlsContext() {
        // Windows takes the exe's path as the context's source (older systems require
        // it); the resource itself is read from the module.
        const std::wstring path = ExePath();
        ACTCTXW ctx{};
        ctx.cbSize = sizeof(ctx);
        ctx.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID | ACTCTX_FLAG_HMODULE_VALID;
        ctx.lpSource = path.empty() ? nullptr : path.c_str();
        ctx.lpResourceName = MAKEINTRESOURCEW(kThemedControlsManifestId);
        ctx.hModule = ::GetModuleHandleW(nullptr);
        handle_ = ::CreateActCtxW(&ctx);
    }
    ~ThemedControlsContext() {
        if (Valid()) ::ReleaseActCtx(handle_);
    }
    ThemedControlsContext(const ThemedControlsContext&) = delete;
    ThemedControlsContext& operator=(const ThemedControlsContext&) = delete;

    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Handle() const { return handle_; }

  private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
};

const ThemedControlsContext& TheContext() {
    static const ThemedControlsContext context;
    return context;
}

}  // namespace

ThemedControlsScope::ThemedControlsScope() {
    const ThemedControlsContext& context = TheContext();
    active_ = context.Valid() && ::ActivateActCtx(context.Handle(), &cookie_) != FALSE;
}

ThemedControlsScope::~ThemedControlsScope() {
    if (active_) ::DeactivateActCtx(0, cookie_);
}

}  // namespace tarnby::win32
