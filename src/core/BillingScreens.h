#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace core {

// What the patient finder sets on a billing screen before it shows it. The in-patient and
// out-patient screens implement it; the finder reaches them through the factories registered here.
class BillingScreen {
public:
    virtual ~BillingScreen() = default;
    virtual QWidget *window() = 0;
    virtual void setAdmissionNumber(const QString &admissionNumber) = 0;
    virtual void setHospNum(const QString &hospNum) = 0;
    // Selecting the first tab loads the screen, which opens the admission or visit.
    virtual void selectFirstTab() = 0;
    // Shown without waiting, beside its opener.
    virtual void showModeless() = 0;
    // Unloads the screen (its own unload records the closing); false when the clerk keeps what he
    // typed on it and the screen stays open.
    virtual bool unload() = 0;
    // The texts of the screen's admission-number and room boxes (txtIDNum, txtRoom) as they stand,
    // read by windows that work on the admission the screen has open; empty from a screen that
    // does not give them.
    virtual QString admissionNumberText() { return {}; }
    virtual QString roomText() { return {}; }
    // Shows the stay's bill as it stands now, as the screen's Refresh does; a screen with charges
    // being entered keeps them and waits for its own Refresh.
    virtual void refreshBill() {}
};

enum class ScreenKind { InPatient, OutPatient };

using ScreenFactory = std::function<std::unique_ptr<BillingScreen>()>;
void registerBillingScreen(ScreenKind kind, ScreenFactory factory);
bool hasBillingScreen(ScreenKind kind);

// The open screen of a kind, if any; the finder unloads it before it opens another.
BillingScreen *openBillingScreen(ScreenKind kind);
// Creates the screen of a kind and keeps it as the open one; nullptr when that screen is not part
// of this build yet.
BillingScreen *newBillingScreen(ScreenKind kind);
void forgetBillingScreen(ScreenKind kind);
// Every open screen that shows one of the stays shows its bill as it stands now (a change another
// window made to its ledger, such as a consolidation or its undoing).
void refreshBillingScreensOf(const QStringList &stays);

// The main window's FormActivate, which a billing screen runs when it unloads; the main window
// sets it while it lives. Nothing runs without one.
void setMainWindowActivate(std::function<void()> hook);
void mainWindowActivate();

} // namespace core
