// The program's window on the operator: message boxes, one turn of the event loop, progress.
// The core talks only to this; the Qt side implements it, tests record it.
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace rv617 {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };

inline constexpr const char* kProgramTitle = "RV617T";

struct Message {
    std::string text;  // UTF-8
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    std::string title = kProgramTitle;
    std::string detail;  // extra detail for the operator (why a device could not be used)
};

class Host {
  public:
    virtual ~Host() = default;

    // Shows a modal message box and returns the button the operator chose.
    virtual Answer show(const Message& message) = 0;
    // Lets pending events run once (repaints, focus changes) and returns.
    virtual void yield_once() = 0;

    // OK box with the program title.
    void tell(std::string text, Icon icon = Icon::None, std::string detail = {}) {
        show(Message{std::move(text), icon, Buttons::Ok, kProgramTitle, std::move(detail)});
    }
    // Yes/No box with the program title; true for Yes.
    bool ask(std::string text, Icon icon = Icon::None) {
        return show(Message{std::move(text), icon, Buttons::YesNo, kProgramTitle, {}}) ==
               Answer::Yes;
    }
};

// Keeps every message in order and answers from a queue (Yes/OK when the queue is empty).
class RecordingHost : public Host {
  public:
    std::vector<Message> messages;
    std::deque<Answer> answers;
    int yields = 0;

    Answer show(const Message& message) override {
        messages.push_back(message);
        if (!answers.empty()) {
            Answer a = answers.front();
            answers.pop_front();
            return a;
        }
        return message.buttons == Buttons::YesNo ? Answer::Yes : Answer::Ok;
    }
    void yield_once() override { ++yields; }

    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& m : messages) out.push_back(m.text);
        return out;
    }
};

}  // namespace rv617
