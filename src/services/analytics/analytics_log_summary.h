#pragma once
// A summary of an analytics event log (either JSON-lines log the game writes),
// for support: the number of events, then per event name, in the order names
// first appear, how often it was sent and every parameter key seen with it.
// Lines that are not an event object are counted, not fatal.
#include <istream>
#include <string>

namespace tilefall {

// The summary as one JSON object:
// {"events":3,"unreadableLines":0,"names":{"Song start":{"count":2,"parameters":["Song_name","mode"]}, ...}}
std::string SummariseAnalyticsLog(std::istream& log);

}  // namespace tilefall
