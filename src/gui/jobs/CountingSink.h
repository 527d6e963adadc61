// Passes a job's writes on to another sink, counting them for its progress
// dialog; a cancel is raised between writes.
#pragma once

#include "table/ByteSink.h"

class TJobControl;

class TCountingSink : public TByteSink {
public:
    TCountingSink(TByteSink& target, TJobControl& control) : FTarget(target), FControl(control) {}
    void Write(const char* data, std::size_t size) override;

private:
    TByteSink& FTarget;
    TJobControl& FControl;
};
