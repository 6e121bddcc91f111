#pragma once
// Results of the class library's operations: 0 when the work was done, otherwise the level of
// the message that reported why not.
namespace classlib {

inline constexpr int kLevelBenign = 0;  // done
inline constexpr int kLevelFatal = 3;
inline constexpr int kLevelNotify = 5;

}  // namespace classlib
