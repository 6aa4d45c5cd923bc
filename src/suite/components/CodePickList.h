#pragma once
#include <QDialog>
#include <QStringList>
#include <QVector>
#include <functional>

class QLineEdit;
class QTableWidget;

namespace suite::components {

// The modal pick list of the drug and code-search components: a search box
// over a list of rows whose first column is the code handed back. Typing in
// the box reads the list again through `find`.
class CodePickList : public QDialog {
    Q_OBJECT
public:
    using Finder = std::function<QVector<QStringList>(const QString& text)>;

    CodePickList(const QString& objectName, const QString& caption, const QStringList& titles, Finder find,
                 const QString& text, QWidget* parent = nullptr);

    // The code of the chosen row; "" when none was chosen.
    QString chosenCode() const { return m_chosen; }
    QTableWidget* list() const { return m_list; }
    QLineEdit* searchBox() const { return m_search; }
    // Chooses the row `row` and closes the window.
    void choose(int row);

    // Runs the pick list through the dialogs seam; returns the chosen code.
    static QString pick(const QString& objectName, const QString& caption, const QStringList& titles, Finder find,
                        const QString& text, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill(const QString& text);

    Finder m_find;
    QLineEdit* m_search = nullptr;
    QTableWidget* m_list = nullptr;
    QString m_chosen;
};

} // namespace suite::components
