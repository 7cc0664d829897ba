/*
 * Installs a Qt accessibility factory that gives the kit's button, tab strip, static-text and
 * background widgets their accessible roles. A button reports its own text and hint when no
 * accessible name or description was set, its pressed state, and a press action that clicks it. A
 * tab strip answers one child interface per tab, created on first request, registered with
 * QAccessible by index, and deleted with the strip's interface. Each tab child holds a guarded
 * pointer to its strip, so it turns invalid once the strip is destroyed or its index reaches the
 * tab count.
 */
#include "ui/kit/kit_accessible.h"

#include "ui/kit/ic_back.h"
#include "ui/kit/ic_button.h"
#include "ui/kit/ic_static.h"
#include "ui/kit/ic_tab.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>

namespace qorva {

namespace {

class KitButtonAccessible : public QAccessibleWidget {
public:
    explicit KitButtonAccessible(ICButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {
        // Registers clicked(int) as a controlling signal, so QAccessibleWidget reports the objects
        // connected to it as controlled by this button.
        addControllingSignal(QStringLiteral("clicked(int)"));
    }
    ICButton* button() const { return static_cast<ICButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // An explicit setAccessibleName wins; the button's accessibleText is only the fallback.
        // The description falls back to the hint in the same way.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return button()->accessibleText();
        }
        if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
            return kitQString(button()->hint());
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Follows isDown, so a button held down reads as pressed.
        s.pressed = button()->isDown();
        return s;
    }
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        // The press action is offered only while the button is enabled, and it is put first in the
        // list ahead of the base class's actions.
        if (widget()->isEnabled()) {
            names.prepend(pressAction());
        }
        return names;
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            button()->click();
            return;
        }
        QAccessibleWidget::doAction(name);
    }
};

// Forward declaration: the strip's child() creates tab interfaces, but that class is defined
// further down.
class KitTabAccessible;

class KitTabStripAccessible : public QAccessibleWidget {
public:
    explicit KitTabStripAccessible(ICTab* tabs)
        : QAccessibleWidget(tabs, QAccessible::PageTabList) {}
    ~KitTabStripAccessible() override;
    ICTab* tabs() const { return static_cast<ICTab*>(widget()); }

    // Follows the live tab count, so a tab added later gets its interface the first time child()
    // is asked for it.
    int childCount() const override { return tabs()->count(); }
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override {
        // Qt passes screen coordinates, and hitTest expects control coordinates, so the point is
        // mapped first.
        const int i = tabs()->hitTest(tabs()->mapFromGlobal(QPoint(x, y)));
        return i >= 0 ? child(i) : nullptr;
    }

private:
    // Tab index to the id QAccessible gave on registration. It is mutable because the const
    // child() fills it. Ids are kept because registered interfaces belong to QAccessible, and the
    // destructor releases them by id.
    mutable std::map<int, QAccessible::Id> children_;
};

// One tab of a strip: a page tab that is selected when pressed.
class KitTabAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    KitTabAccessible(ICTab* tabs, int index)
        : tabs_(tabs)
        , index_(index) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                 : nullptr;
    }
    // A tab is not a QObject. indexOfChild therefore identifies a tab's strip through
    // parent()->object() rather than through this method.
    QObject* object() const override { return nullptr; }
    // An index is never negative, because child() rejects negatives. Validity lapses when the
    // strip is gone or the count shrinks: index 3 after clearTabs sees count 0 and turns invalid.
    bool isValid() const override { return tabs_ && index_ < tabs_->count(); }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        // Only the selected tab can be focused, and only while the strip itself has the keyboard
        // focus.
        s.selected = tabs_->selected() == index_;
        s.focused = s.selected && tabs_->hasFocus();
        s.disabled = !tabs_->isEnabled();
        s.invisible = !tabs_->isVisible();
        return s;
    }
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // tabRect is in control coordinates, while accessibility wants screen coordinates; only
        // the top-left is mapped and the size is kept.
        const QRect r = tabs_->tabRect(index_);
        return QRect(tabs_->mapToGlobal(r.topLeft()), r.size());
    }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        if (t == QAccessible::Name) {
            return kitQString(tabs_->tab(index_).get("text"));
        }
        if (t == QAccessible::Description) {
            return kitQString(tabs_->tab(index_).get("hint"));
        }
        return {};
    }
    // Does nothing, because names and descriptions always come from the tab records.
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* parent() const override {
        // Looked up through QAccessible on each call, so it answers the strip's registered
        // interface, or null once the strip is gone.
        return QAccessible::queryAccessibleInterface(tabs_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QWindow* window() const override {
        // Null when the strip is gone or its top-level widget has no native window yet.
        return tabs_ && tabs_->window() ? tabs_->window()->windowHandle() : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && isValid()) {
            // notify keeps its default of true, so the owner receives the strip's control message
            // for this selection.
            tabs_->select(index_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    int index() const { return index_; }

private:
    QPointer<ICTab> tabs_;
    int index_;
};

KitTabStripAccessible::~KitTabStripAccessible() {
    // Deletes every tab interface registered for this strip, so none outlives it in QAccessible's
    // cache.
    for (const auto& [index, id] : children_) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

QAccessibleInterface* KitTabStripAccessible::child(int index) const {
    if (index < 0 || index >= tabs()->count()) {
        return nullptr;
    }
    // Reusing the stored id means repeated queries for one index answer the same interface object.
    if (const auto it = children_.find(index); it != children_.end()) {
        return QAccessible::accessibleInterface(it->second);
    }
    auto* tab = new KitTabAccessible(tabs(), index);
    // After registration QAccessible owns the interface; only its id is kept here.
    children_[index] = QAccessible::registerAccessibleInterface(tab);
    return tab;
}

int KitTabStripAccessible::indexOfChild(const QAccessibleInterface* child) const {
    // The role and parent checks come before the cast, which assumes a page tab whose parent is
    // this strip was made by child().
    if (child && child->role() == QAccessible::PageTab && child->parent() &&
        child->parent()->object() == tabs()) {
        return static_cast<const KitTabAccessible*>(child)->index();
    }
    return -1;
}

// Qt calls this with the object's meta-object class name; kit widgets are matched by their
// namespace-qualified names. Non-widgets and other classes get null, leaving them to other
// factories.
QAccessibleInterface* kitFactory(const QString& className, QObject* object) {
    if (!object || !object->isWidgetType()) {
        return nullptr;
    }
    if (className == QLatin1String("qorva::ICButton")) {
        return new KitButtonAccessible(static_cast<ICButton*>(object));
    }
    if (className == QLatin1String("qorva::ICTab")) {
        return new KitTabStripAccessible(static_cast<ICTab*>(object));
    }
    if (className == QLatin1String("qorva::ICStatic")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::StaticText);
    }
    if (className == QLatin1String("qorva::ICBack")) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Graphic);
    }
    return nullptr;
}

} // namespace

void installKitAccessibility() {
    // The function-local static is initialised once, thread-safely, so repeated calls install the
    // factory only once.
    static const bool installed = [] {
        QAccessible::installFactory(kitFactory);
        return true;
    }();
    (void)installed;
}

} // namespace qorva
