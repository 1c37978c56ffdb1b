#pragma once

#include <QString>

#include <functional>

// Runs `write` in a child process whose files may grow to at most `bytes`: beyond that the
// system refuses every write ("File too large"), as a full disk does ("No space left on
// device"). Returns the text of the exception `write` threw, or the empty text when it returned
// normally. A child that does not end by itself fails the test.
QString failureUnderFileSizeLimit(long bytes, const std::function<void()>& write);
