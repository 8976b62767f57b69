#pragma once
#include <functional>
#include <memory>

namespace eng {

/// The social network's SDK as the app sees it: an initialisation that reports its end and whether its
/// own interface covers the game, an is-initialised query and app activations.
class SocialSdk {
  public:
    virtual ~SocialSdk() = default;
    /// True once the SDK has finished its initialisation in this process.
    virtual bool IsInitialized() const = 0;
    /// Starts the SDK: initComplete runs once when it ends; visibility(false) whenever the SDK's own
    /// interface takes the screen and visibility(true) when it gives it back.
    virtual void Init(std::function<void()> initComplete, std::function<void(bool gameShown)> visibility) = 0;
    /// Records an app activation with the social network.
    virtual void ActivateApp() = 0;
    /// The window lost (false) or regained (true) the focus; the desktop SDK shows itself then.
    virtual void WindowFocusChanged(bool focused) {}

    /// The SDK of this platform (the desktop one unless replaced).
    static SocialSdk& Current();
    /// Replaces the SDK (tests, other platforms); null restores the desktop one.
    static void SetCurrent(std::unique_ptr<SocialSdk> sdk);
};

/// The desktop's stand-in for the social SDK: initialises at once, logs each activation and counts it
/// in the preference store ("SocialSdkActivations"), and takes the screen while the window has no focus.
class DesktopSocialSdk : public SocialSdk {
  public:
    /// Preference key of the activation counter.
    static constexpr const char* kActivationsKey = "SocialSdkActivations";
    bool IsInitialized() const override { return initialized; }
    void Init(std::function<void()> initComplete, std::function<void(bool)> visibility) override;
    void ActivateApp() override;
    void WindowFocusChanged(bool focused) override;

  private:
    bool initialized = false;
    std::function<void(bool)> visibilityHandler;
};

}  // namespace eng
