// Message boxes and event-loop turns for the core, shown with Qt on the GUI thread.
#pragma once

#include <QWidget>

#include "common/host.h"

namespace rv617 {

class QtHost : public Host {
  public:
    explicit QtHost(QWidget* parent = nullptr) : parent_(parent) {}
    void set_parent(QWidget* parent) { parent_ = parent; }

    Answer show(const Message& message) override;
    void yield_once() override;

  private:
    QWidget* parent_;
};

}  // namespace rv617
