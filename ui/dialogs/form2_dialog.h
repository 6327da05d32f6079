// The programming dialog: runs the chosen operation as soon as it is shown, with its progress
// bar and status line; in auto-increase mode it stays open and writes one pager per Write press.
#pragma once

#include <QDialog>

#include "programming/operations.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace rv617 {

class Form2 : public QDialog, public ProgressView {
    Q_OBJECT
  public:
    // log, when given, is told of every read and write (backups, production log).
    Form2(PagerLink& link, ProgramState& state, PagerImage& image, Host& host, EditorView& editors,
          OperationLog* log = nullptr, QWidget* parent = nullptr);

    // ProgressView
    void progress_start(int maximum, int position, BarColour colour) override;
    void progress(int position) override;
    void status(const std::string& text) override;

    // The Write button in auto-increase mode.
    void write_pressed();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    void run_start();

    ProgramState& state_;
    EditorView& editors_;
    Programmer programmer_;
    bool started_ = false;

    QLabel* Label1_;
    QProgressBar* PB1_;
    QLabel* lblAuto1_;
    QLabel* lblAuto2_;
    QPushButton* cmdWrite_;
    QPushButton* cmdExit_;
};

}  // namespace rv617
