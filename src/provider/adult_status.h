#pragma once

class AppProvider;

// How many adult-mode answers AppProvider has taken, so a page can tell "not granted" from
// "not asked yet" (isAdultMode is false in both cases).
namespace AdultStatus {
int answers(const AppProvider &provider);
void noteAnswer(AppProvider &provider);
} // namespace AdultStatus
