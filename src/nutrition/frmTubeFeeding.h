#pragma once
// The tube-feeding prescription of the picked admission (calories, volume,
// good-until and the description that, when changed, also becomes the diet
// remarks), and
// the feeding-card prompt.
#include "core/FormInputs.h"

#include <QDialog>

class QLineEdit;

class frmTubeFeeding : public QDialog {
    Q_OBJECT
public:
    explicit frmTubeFeeding(const QString& idNum, QWidget* parent = nullptr);
    void Form_Load();
    void cmdUpdate_Click();
    static void Show(const dietary::PatientInput& input);

private:
    QLineEdit* box(const char* name) const;
    QString m_idNum;
    QString m_loadedDescription; // as the window opened with it
};

class frmTF : public QDialog {
    Q_OBJECT
public:
    explicit frmTF(QWidget* parent = nullptr);
    void cmdEnter_Click();
    static void Show(const dietary::NoInput&);
};
