// FFmpeg started before its arguments are known: it loads its libraries while the engine reads
// the source and decides what to convert, then waits before its own start (avcore-hold.so). It
// writes nothing until RunFfmpeg gives it its arguments, and reads only the source Describe names;
// a held FFmpeg that never gets them is ended, without having run, when this goes.
#pragma once

#include "child.h"
#include "log_filter.h"
#include "progress.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace avcore {

class HeldFfmpeg {
  public:
    HeldFfmpeg();
    ~HeldFfmpeg();
    HeldFfmpeg(const HeldFfmpeg&) = delete;
    HeldFfmpeg& operator=(const HeldFfmpeg&) = delete;

    // Starts program held; nothing is held when it cannot be (the library is not beside the
    // engine, say, or VARID_NO_HOLD=1): RunFfmpeg then starts FFmpeg as usual.
    void Start(const std::string& program);
    bool Held() const;
    // Ends the held program without its having run.
    void Release();

    enum class Reading {
        Read,       // text is the FFprobe-style description
        Unreadable, // FFmpeg could not read the source (it will say why when it runs)
        NotHere,    // the program cannot read sources itself (it is no FFmpeg, or is not held)
    };
    // Has the held program read the source with its own libraries, the way it will read it when
    // it converts: inputOptions and input as for ProbeInProcess. Waits until it has loaded.
    Reading Describe(const std::vector<std::string>& inputOptions, const std::string& input,
                     std::string& text);

  private:
    bool Greeted();
    struct State;
    std::unique_ptr<State> state_;
    friend RunOutcome RunFfmpeg(HeldFfmpeg&, const std::string&, const std::vector<std::string>&, LogFilter&,
                                ProgressWriter&, std::string&, const std::function<void()>&);
};

// Runs the program with the arguments and feeds its output to the filters: held, when it holds
// this program, else started now. error is set when the program could not be started. started,
// when given, runs once the program has been started.
RunOutcome RunFfmpeg(HeldFfmpeg& held, const std::string& program, const std::vector<std::string>& args,
                     LogFilter& log, ProgressWriter& progress, std::string& error,
                     const std::function<void()>& started = {});

} // namespace avcore
