#pragma once
#include "core/FormRegistry.h"

#include <QHash>
#include <QString>
#include <optional>

namespace testing_support {

// Stands in for registered windows during one test and puts back what each
// stand-in replaced (or removes it when nothing was there), so a later test in
// the same program still finds the real window.
class FormStandIns {
public:
    template <class Input, class Result, class Handler>
    void replace(const dietary::FormKey<Input, Result>& key, Handler handler)
    {
        remember(key.name);
        dietary::registerForm(key, std::move(handler));
    }
    void restoreAll()
    {
        for (auto it = m_replaced.constBegin(); it != m_replaced.constEnd(); ++it) {
            if (it.value())
                dietary::registerForm(it.key(), *it.value());
            else
                dietary::unregisterForm(it.key());
        }
        m_replaced.clear();
    }
    ~FormStandIns() { restoreAll(); }

private:
    void remember(const QString& name)
    {
        if (!m_replaced.contains(name))
            m_replaced.insert(name, dietary::registeredForm(name));
    }
    QHash<QString, std::optional<dietary::RegisteredForm>> m_replaced;
};

} // namespace testing_support
