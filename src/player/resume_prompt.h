#pragma once

#include <functional>
#include <optional>

class AppDialog;
class QWidget;

enum class ResumeChoice {
    StartOver,
    Resume,
};

// "Resume Previous Watch?" with "Start Over" and "Resume". A click outside the card or Escape
// closes it without a choice (nullopt). Opens on the navigator that holds `context`.
AppDialog *showResumePrompt(QWidget *context, std::function<void(std::optional<ResumeChoice>)> onResult);
