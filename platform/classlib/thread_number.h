#pragma once
// THREAD(): 1 on the program's first thread (the one that started the process), 2, 3 ... on
// the others in the order they first ask.
namespace classlib {

int threadNumber();

}  // namespace classlib
