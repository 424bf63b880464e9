// The outcome of a rewarded video; callers reward only Finished.
#pragma once

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

inline const char* ShowResultName(ShowResult r) {
  switch (r) {
    case ShowResult::Failed: return "Failed";
    case ShowResult::Skipped: return "Skipped";
    case ShowResult::Finished: return "Finished";
  }
  return "Failed";
}
