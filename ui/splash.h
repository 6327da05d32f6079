// frmSplash: the start-up window. It shows the product name over the splash picture, keeps the
// busy pointer over the program while it is open, shows the main window 500 ms after it opened
// (Timer1) and closes 5000 ms after the main window started its closing timer (Timer2).
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

namespace rv617 {

class frmSplash : public QWidget {
    Q_OBJECT
  public:
    inline static constexpr int kTimer1Ms = 500;
    inline static constexpr int kTimer2Ms = 5000;

    // show_main runs once, when Timer1 fires.
    explicit frmSplash(std::function<void()> show_main, QWidget* parent = nullptr);
    ~frmSplash() override;

    // Called by the main window's start-up after the board search.
    void enable_closing_timer() { Timer2.start(); }

    QTimer Timer1;
    QTimer Timer2;

  protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void busy(bool on);

    std::function<void()> show_main_;
    bool busy_ = false;
};

}  // namespace rv617
