#pragma once
#include "Synth.h"

namespace soundgen {

/// A short, soft UI tick.
Signal MakeClick();
/// A tiny needle tap on the candy.
Signal MakePrick();
/// Brittle candy cracking apart: a snap, a scatter of smaller cracks, falling crumbs.
Signal MakeCrack();
/// A bright rising three-note jingle.
Signal MakeWin();
/// A falling, muted phrase.
Signal MakeLose();
/// A calm 16 s loop: a soft plucked melody over a pad; seamless at the seam.
Signal MakeMusic();
/// A light, bouncy 8 s dance loop; seamless at the seam.
Signal MakeDance();

}  // namespace soundgen
