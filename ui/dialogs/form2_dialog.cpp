/*
 * Form2 is the modal programming dialog. It owns a Programmer built from the link, state, image,
 * host, editors and itself as the ProgressView, so the Programmer's progress and status calls land
 * on PB1_ and Label1_. The first show queues run_start, which starts state_.pager_op. A false
 * return closes the dialog; a true one reveals the auto-increase labels and the Write and Exit
 * buttons. Each Write press then runs one write_cycle with both buttons disabled.
 */
#include "ui/dialogs/form2_dialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/widgets/readout.h"

namespace rv617 {

Form2::Form2(PagerLink& link, ProgramState& state, PagerImage& image, Host& host, EditorView& editors,
             OperationLog* log, QWidget* parent)
    : QDialog(parent),
      state_(state),
      editors_(editors),
      programmer_(link, state, image, host, editors, *this, log) {
    setObjectName("Form2");
    setWindowTitle("RV617T");
    setModal(true);
    setFixedSize(360, 190);

    auto* title = new QLabel("Pager Program", this);
    title->setObjectName("Label2");
    title->setAlignment(Qt::AlignCenter);
    QFont tf("Arial", 14, QFont::Bold);
    title->setFont(tf);

    Label1_ = new QLabel(this);
    Label1_->setObjectName("Label1");
    Label1_->setAccessibleName("Status");

    PB1_ = new QProgressBar(this);
    PB1_->setObjectName("PB1");
    PB1_->setTextVisible(false);
    PB1_->setAccessibleName("Progress");

    lblAuto1_ = new QLabel(" 1st capcode : ", this);
    lblAuto1_->setObjectName("lblAuto1");
    lblAuto1_->hide();
    lblAuto2_ = new QLabel(" 2nd capcode : ", this);
    lblAuto2_->setObjectName("lblAuto2");
    lblAuto2_->hide();

    cmdWrite_ = new QPushButton("Write", this);
    cmdWrite_->setObjectName("cmdWrite");
    cmdWrite_->hide();
    cmdExit_ = new QPushButton("Exit", this);
    cmdExit_->setObjectName("cmdExit");
    cmdExit_->hide();
    connect(cmdWrite_, &QPushButton::clicked, this, &Form2::write_pressed);
    connect(cmdExit_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addWidget(Label1_);
    layout->addWidget(PB1_);
    layout->addWidget(lblAuto1_);
    layout->addWidget(lblAuto2_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdWrite_);
    buttons->addWidget(cmdExit_);
    layout->addLayout(buttons);
}

void Form2::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // started_ keeps a later show of the same dialog from starting the operation a second time.
    if (started_) return;
    started_ = true;
    // Run once the dialog is on screen, so the operator sees it while the bus works.
    QTimer::singleShot(0, this, &Form2::run_start);
}

void Form2::run_start() {
    const bool stay = programmer_.start(state_.pager_op);
    // When start returns false the dialog closes at once through accept. Only a true return
    // reveals the labels and buttons below.
    if (!stay) {
        accept();
        return;
    }
    lblAuto1_->setVisible(state_.auto_inc1);
    lblAuto2_->setVisible(state_.auto_inc2);
    cmdWrite_->show();
    cmdExit_->show();
    cmdWrite_->setFocus();
}

void Form2::write_pressed() {
    // No second write may start while this one yields to the event loop.
    if (!cmdWrite_->isEnabled()) return;
    cmdWrite_->setEnabled(false);
    cmdExit_->setEnabled(false);
    // The labels are filled from editors_ before write_cycle runs, so they show the first two
    // capcode texts as they stand at the press.
    lblAuto1_->setText(" 1st capcode : " + QString::fromStdString(editors_.capcode_text(0)));
    lblAuto2_->setText(" 2nd capcode : " + QString::fromStdString(editors_.capcode_text(1)));
    programmer_.write_cycle();
    // After the cycle the buttons come back, the bar empties and the status line is blanked, ready
    // for the next press.
    cmdWrite_->setEnabled(true);
    cmdExit_->setEnabled(true);
    PB1_->setValue(PB1_->minimum());
    status("");
    cmdWrite_->setFocus();
}

void Form2::progress_start(int maximum, int position, BarColour colour) {
    // std::max keeps the range at least 0..1, so a maximum of 0 or less still gives a usable bar.
    // For example, maximum 0 gives range 0..1, and position 0 shows it empty.
    PB1_->setRange(0, std::max(1, maximum));
    const QString chunk = colour == BarColour::Purple ? "rgb(128, 0, 128)" : "palette(highlight)";
    // The style sheet is replaced on every call, so each transfer sets its own chunk colour:
    // purple, or the palette's highlight.
    PB1_->setStyleSheet("QProgressBar::chunk { background-color: " + chunk + "; }");
    progress(position);
}

void Form2::progress(int position) {
    // A transfer reports up to a page past the bar's maximum; show that as full.
    PB1_->setValue(std::clamp(position, PB1_->minimum(), PB1_->maximum()));
}

void Form2::status(const std::string& text) {
    set_readout(Label1_, "Status", QString::fromStdString(text));
    // repaint draws the label right away instead of waiting for the event loop, so the text shows
    // while the bus work keeps the loop busy.
    Label1_->repaint();
}

}  // namespace rv617
