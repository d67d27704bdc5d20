// The host's yields.
#pragma once

#include <ce/kernel.h>

namespace vantoro {

// Gives up the rest of this thread's time slice. The host calls it right
// after it has handed another thread something to do (set an event that
// thread waits on, sent or posted it a message, let the build worker go on)
// or taken its hands off the processor for a moment (a late tick, a focus
// change): by the platform's convention the thread just given work runs at
// once instead of at the end of this thread's slice. Sleep(0) is how the
// platform spells that hand-over; the host never means a delay by it.
inline void HandOverProcessor()
{
    Sleep(0);
}

}  // namespace vantoro
