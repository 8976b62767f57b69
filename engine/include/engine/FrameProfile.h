#pragma once
#include <array>
#include <cstdint>

namespace eng {

/// Where a frame's time goes. Time outside every named phase counts as Other.
enum class FramePhase : uint8_t {
    Other,
    Update,   ///< behaviours' Start, Update and LateUpdate, routines
    Physics,  ///< the physics world's step
    Ui,       ///< UI events and the UI draw list
    Extract,  ///< the render list built from the scene
    Submit,   ///< the renderer's GL calls
    Swap,     ///< the swap (a software driver finishes the frame in it)
    Count
};

/// Work a frame did that need not be done every frame: the usual reasons a frame is heavier than
/// the one before.
enum class FrameEvent : uint8_t {
    BufferStores,    ///< GL buffer stores made or grown (glBufferData with a new size)
    UploadKb,        ///< kilobytes handed to GL buffers and textures
    MeshUploads,     ///< meshes sent to the GPU (new or changed)
    TextureUploads,  ///< textures sent to the GPU
    TextShapes,      ///< texts laid out anew
    Instantiations,  ///< objects cloned from a template or an object
    SoundsStarted,   ///< voices started
    LogLines,        ///< lines written to the log
    Count
};

/// Wall and CPU time of one frame by phase, and what it did. The CPU time is the thread's own
/// (CLOCK_THREAD_CPUTIME_ID), which does not run on while the thread waits or is descheduled, so a
/// frame that did more work stands out from one the machine's load delayed.
struct FrameRecord {
    std::array<double, size_t(FramePhase::Count)> wallMs{};
    std::array<double, size_t(FramePhase::Count)> cpuMs{};
    std::array<int, size_t(FrameEvent::Count)> events{};
    /// CPU time of every thread of the process over the frame (a software rasteriser's workers too).
    double processCpuMs = 0;
    double WallMs() const;
    double CpuMs() const;
};

/// Times the phases of the frames of the thread it is attached to. The engine's phases and events
/// report to the attached profile through the static calls; on a thread with none attached (every
/// run without a profile, other threads) they cost one test.
class FrameProfile {
  public:
    /// Switches the phase for as long as it lives, then returns to the one before.
    class Scope {
      public:
        explicit Scope(FramePhase phase);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

      private:
        FramePhase outer;
    };

    FrameProfile();
    /// Detaches itself if it is still attached.
    ~FrameProfile();
    FrameProfile(const FrameProfile&) = delete;
    FrameProfile& operator=(const FrameProfile&) = delete;

    /// Makes this the calling thread's profile; the current frame starts now.
    void Attach();
    void Detach();
    /// Ends the current frame: its record, and a new frame starting now.
    FrameRecord EndFrame();

    /// Counts work of the kind on the calling thread's profile, if it has one.
    static void Count(FrameEvent event, int n = 1);
    /// Counts bytes as UploadKb (rounded up per call).
    static void CountUpload(int64_t bytes);

  private:
    struct Stamp {
        double wallMs = 0, cpuMs = 0;
    };
    static double ProcessCpuMs();
    static Stamp Now();
    /// Credits the time since the last switch to the current phase, then makes `next` current.
    FramePhase Switch(FramePhase next);

    FrameRecord record;
    Stamp last;
    double frameStartProcessMs = 0;
    FramePhase phase = FramePhase::Other;
};

}  // namespace eng
