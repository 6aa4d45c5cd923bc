#pragma once
#include "core/FormRegistry.h"

#include <QHash>
#include <QString>

namespace testing_support {

// Stands in for registered windows during one test and puts back what each
// stand-in replaced (or removes it when nothing was there), so a later test in
// the same program still finds the real window.
class FormStandIns {
public:
    void replace(const QString& name, dietary::FormHandler handler)
    {
        if (!m_replaced.contains(name))
            m_replaced.insert(name, dietary::registeredForm(name));
        dietary::registerForm(name, std::move(handler));
    }
    void restoreAll()
    {
        for (auto it = m_replaced.constBegin(); it != m_replaced.constEnd(); ++it) {
            if (it.value())
                dietary::registerForm(it.key(), it.value());
            else
                dietary::unregisterForm(it.key());
        }
        m_replaced.clear();
    }
    ~FormStandIns() { restoreAll(); }

private:
    QHash<QString, dietary::FormHandler> m_replaced;
};

} // namespace testing_support
