#include "jobs/CountingSink.h"

#include "jobs/JobControl.h"

void TCountingSink::Write(const char* data, std::size_t size)
{
    FTarget.Write(data, size);
    FControl.Advance(size);
}
