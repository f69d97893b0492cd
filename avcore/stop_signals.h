// The engine's stop signals and its own output. SIGTERM, SIGINT and SIGHUP stop the engine: the
// FFmpeg it runs is told to stop at once, and every wait of the engine's ends. SIGPIPE is ignored:
// a reader gone away is seen as a failed write.
#pragma once

#include <chrono>
#include <string>
#include <sys/types.h>

namespace avcore {

// Installs the handlers of SIGTERM, SIGINT and SIGHUP and ignores SIGPIPE. Call once, early.
void InstallStopHandlers();
// Stops FFmpeg as if the engine had received the signal.
void RequestStop(int signal);
// The stop signal received so far, 0 when none.
int StopSignal();
// The child a stop signal is passed on to (SIGTERM), 0 for none. Set it with the stop signals
// blocked, so that no stop between the start and this is missed.
void SetRunningChild(pid_t child);
pid_t RunningChild();
// A descriptor that becomes readable when a stop signal arrives, -1 when there is none.
int StopWakeFd();
// Empties StopWakeFd after it woke a wait.
void DrainStopWake();
// Whether fd has something to read (or has closed) within the time; a stop signal ends the wait
// early, with false.
bool AwaitReadable(int fd, std::chrono::milliseconds wait);

// Waits for the converter's word on standard input, one byte: 'g' to convert, 'r' to convert and
// replace an existing output. 0 when the input ended (the converter no longer wants this file),
// a stop signal came first, or the word was none of these.
char WaitForGo();
// Whether the converter's word has already come (standard input has something to read).
bool GoArrived();

// Writes one line to the engine's output (standard error, like FFmpeg). Returns false when the
// reader has gone away.
bool WriteLine(const std::string& line);

} // namespace avcore
