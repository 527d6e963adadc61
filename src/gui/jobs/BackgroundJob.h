// The pool every long job runs on.
#pragma once

class QThreadPool;

// The threads of the analysis window's jobs. They run at a lower priority
// than the GUI thread, so that a search at full speed on every core still
// leaves the window its share.
QThreadPool* BackgroundPool();
// At the program's end, once every window has told its jobs to stop: waits
// up to milliseconds for them; false when one is still running.
bool WaitForBackgroundJobs(int milliseconds);
void LowerThisThreadsPriority();
