// frmAbout: the About window, with the program's name and version, the pager model it serves and
// the default channel spacing of its two frequency bands.
#pragma once

#include <QDialog>
#include <QString>

namespace rv617 {

class frmAbout : public QDialog {
    Q_OBJECT
  public:
    // band0 and band1: the first two entries of the band list.
    frmAbout(const QString& band0, const QString& band1, QWidget* parent = nullptr);

  protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace rv617
