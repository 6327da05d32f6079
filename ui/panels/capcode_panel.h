// The capcode part of the "Code and Features" page: the six capcode boxes, the function-bit
// buttons and summaries of capcodes 1 to 4, the message-type lists of capcodes 5 and 6, the
// disable notes and the auto-increase switches.
#pragma once

#include <QObject>
#include <array>
#include <string>

#include "common/host.h"
#include "common/program_state.h"
#include "image/pager_image.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace rv617 {

class EntryBox;

class CapcodePanel : public QObject {
    Q_OBJECT
  public:
    // Creates the controls under root, in the containers the design table names. Enter in a
    // capcode box moves the focus to `background`.
    CapcodePanel(QWidget* root, QWidget* background, PagerImage& image, ProgramState& state,
                 Host& host, QObject* parent = nullptr);

    // Shows the six capcodes of the image in their boxes.
    void read_capcode();
    // Message types of capcodes 5 and 6.
    void read_cap_types();
    // Display types, message types, enables and priorities of capcodes 1 to 4.
    void read_summaries();
    // Shows the note of each of capcodes 1 to 4 whose function bits are all disabled.
    void update_notes();
    void update_note(int group);

    std::string capcode_text(int box) const;
    void set_capcode_text(int box, const std::string& text);

    // The function-bit dialog for group g (3 = capcode 1, 0..2 = capcodes 2..4).
    void open_function_bits(int group);

  private:
    void key_released(int box);

    QWidget* root_;
    QWidget* background_;
    PagerImage& image_;
    ProgramState& state_;
    Host& host_;
    std::array<EntryBox*, 6> txtAddr_{};
    std::array<QLabel*, 4> tlblFunEn_{}, tlblPri_{}, tlblDisp_{}, tlblType_{};
    std::array<QComboBox*, 2> cboType_{};
    std::array<QLabel*, 4> EnToolTip_{};
};

}  // namespace rv617
