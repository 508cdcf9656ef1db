#pragma once

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;

namespace ui {
class FlexGrid;
}

namespace accounts {

// The build file of the persons who sign promissory notes as maker or co-maker: search by code or
// the first letters of the last name, add, correct and delete a person, and see the patients whose
// notes name the chosen one.
class frmCoMakerEntry : public QDialog {
    Q_OBJECT
public:
    explicit frmCoMakerEntry(QWidget *parent = nullptr);

    // txtFileValue(0) search, (1) town, (2) code, (3)..(5) names, (6) street, (7) zip, (8) telephone,
    // (9) relationship, (10)..(12) employer.
    QLineEdit *txtFileValue(int index) const { return m_boxes[size_t(index)]; }
    // cmdFileValue(1) zip look-up, (2) Add New, (3) Delete, (4) Save, (5) Close.
    QPushButton *cmdFileValue(int index) const { return m_buttons[size_t(index)]; }
    ui::FlexGrid *mshFileValue() const { return m_list; }
    ui::FlexGrid *mshFlexPx() const { return m_patients; }

    void cmdFileValue_Click(int index);
    // Fills the boxes from a row of the co-maker list and loads that person's patients.
    void ShowCoMaker(int row);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void ClearCoMakerFields();
    void ApplyCoMakerListLayouts();
    void LoadCoMakerList();
    void LoadCoMakerPatients();
    // The zip-code look-up; false when the zip code was not found (the town is emptied).
    bool LookUpZipCode();
    void AddNew();
    void Save();
    void Delete();

    std::array<QLineEdit *, 13> m_boxes{};
    std::array<QPushButton *, 6> m_buttons{};
    ui::FlexGrid *m_list = nullptr;
    ui::FlexGrid *m_patients = nullptr;
    bool m_loading = false;
};

} // namespace accounts
