#pragma once
/// Whether the desktop asks for animations that keep still: every source of
/// that wish the platform reads (the X settings manager, KDE's settings,
/// Windows' animation switch and battery saver), combined into one answer.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

namespace ui {

/// Where the desktop says it.
enum class TMotionSource : std::size_t {
  XSettings,            // Gtk/EnableAnimations of the X settings manager
  KdeGlobals,           // AnimationDurationFactor in KDE's kdeglobals
  ClientAreaAnimation,  // Windows' SPI_GETCLIENTAREAANIMATION
  BatterySaver,         // Windows' battery saver
  kCount,
};

class TDesktopMotion {
 public:
  using Handler = std::function<void()>;

  /// Takes what `source` says now: true when it asks for still animations,
  /// false when it does not, or cannot be read, or went away. Handlers run
  /// when the combined answer changes.
  void Report(TMotionSource source, bool reduced);
  /// Whether any source asks for still animations.
  bool Reduced() const;

  /// Calls `handler` after every change of Reduced(), until unsubscribed by
  /// the number returned.
  int Subscribe(Handler handler);
  void Unsubscribe(int subscription);

 private:
  std::array<bool, static_cast<std::size_t>(TMotionSource::kCount)> reduced_{};
  struct TSubscription {
    int Id;
    Handler Call;
  };
  std::vector<TSubscription> handlers_;
  int nextId_ = 1;
};

/// Something that watches one or more of the sources while it lives.
class IMotionWatch {
 public:
  virtual ~IMotionWatch() = default;
};

}  // namespace ui
