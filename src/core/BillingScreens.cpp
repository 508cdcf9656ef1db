/*
 * Keeps one factory and at most one open screen for each kind in a registry indexed by kind, plus
 * the main window's activate hook.
 */
#include "BillingScreens.h"

#include <QHash>

namespace core {

namespace {

struct Registry {
    ScreenFactory factories[2];
    std::unique_ptr<BillingScreen> open[2];
};

Registry &registry()
{
    static Registry r;
    return r;
}

int index(ScreenKind kind) { return kind == ScreenKind::InPatient ? 0 : 1; }

} // namespace

void registerBillingScreen(ScreenKind kind, ScreenFactory factory) { registry().factories[index(kind)] = std::move(factory); }

bool hasBillingScreen(ScreenKind kind) { return bool(registry().factories[index(kind)]); }

BillingScreen *openBillingScreen(ScreenKind kind) { return registry().open[index(kind)].get(); }

BillingScreen *newBillingScreen(ScreenKind kind)
{
    auto &r = registry();
    if (!r.factories[index(kind)])
        return nullptr;
    // Assigning destroys any screen already held for this kind.
    r.open[index(kind)] = r.factories[index(kind)]();
    return r.open[index(kind)].get();
}

void forgetBillingScreen(ScreenKind kind) { registry().open[index(kind)].reset(); }

void refreshBillingScreensOf(const QStringList &stays)
{
    for (const ScreenKind kind : {ScreenKind::InPatient, ScreenKind::OutPatient}) {
        BillingScreen *screen = openBillingScreen(kind);
        // The admission text is trimmed and compared without regard to letter case.
        if (screen && stays.contains(screen->admissionNumberText().trimmed(), Qt::CaseInsensitive))
            screen->refreshBill();
    }
}

namespace {
std::function<void()> &activateHook()
{
    static std::function<void()> hook;
    return hook;
}
} // namespace

void setMainWindowActivate(std::function<void()> hook) { activateHook() = std::move(hook); }

void mainWindowActivate()
{
    // A copy is called, so replacing the hook during the call does not affect the running one; an
    // empty hook is skipped.
    if (auto hook = activateHook())
        hook();
}

} // namespace core
