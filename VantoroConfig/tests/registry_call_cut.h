// Ends this process at its k-th registry call: the test program is linked
// with every registry entry point wrapped (--wrap), and each wrapper counts
// the call before it reaches the registry. A forked child that arms the cut
// is killed (SIGKILL) right before call k runs, so calls 1 to k - 1 are all
// it ever did.
#pragma once

namespace vantoro::test {

// Starts counting from 0; with cutAt > 0 the process is killed when call
// cutAt begins, with 0 it only counts.
void ArmRegistryCut(int cutAt);
// Stops counting and answers the calls counted since arming.
int DisarmRegistryCut();

}  // namespace vantoro::test
