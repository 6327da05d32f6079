// The test strip at the left end of the synthesiser read-out strip: GPIB address, "Send 8648A"
// and the choice between the first and all enabled capcodes. A click reads the capcodes,
// frequency, baud rate and polarity from the window and runs the test pages.
#pragma once

#include <QObject>

#include "instrument/test_page_run.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace rv617 {

class Station;

class TestPageStrip : public QObject {
    Q_OBJECT
  public:
    // root: the window's background, whose descendants carry the editors' object names.
    // command_running: the window's one-command-at-a-time flag, raised for the whole run.
    TestPageStrip(QWidget* root, Station& station, bool& command_running,
                  QObject* parent = nullptr);

    // Sends through this provider's backends instead of the station's instrument (tests).
    void set_provider(InstrumentProvider provider) { provider_ = std::move(provider); }

    // The click on "Send 8648A".
    void send();
    // The values the run takes from the window at this moment.
    TestPageRequest request() const;

  private:
    QWidget* root_;
    Station& station_;
    bool& command_running_;
    InstrumentProvider provider_;
    QLineEdit* txtGPIB_ = nullptr;
    QPushButton* Command1_ = nullptr;
    QComboBox* coNum_ = nullptr;
};

}  // namespace rv617
