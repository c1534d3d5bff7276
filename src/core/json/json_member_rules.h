#pragma once
// The few points where stored record families differ in how values cross into
// and out of JSON. Each mapping file names its family's rules once; the defaults
// are those of the configuration.
namespace tilefall {

struct JsonMemberRules {
  // Reading.
  bool wholeFloatsFitIntegers = true;     // 3.0 reads into an integer member
  bool floatsStayFinite = false;          // a number beyond float range does not fit a float member
  bool listsKeepFittingElements = false;  // a list drops only the elements that do not fit (and is still
                                          // reported); otherwise one bad element refuses the whole list
  // Writing.
  bool nonFiniteFloatsAsNull = false;  // an infinite or NaN float is written as null; otherwise as 0
  bool emptyPointersAsNull = false;    // an empty entry of a list of records is written as null; otherwise left out
};

}  // namespace tilefall
