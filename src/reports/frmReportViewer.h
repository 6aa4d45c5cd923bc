#pragma once
// The report viewer window: shows the prepared report (objReport) in the
// viewer control, maximised and modal, and exports it to an Excel workbook.
#include <QDateTime>
#include <QDialog>

class QPushButton;

namespace suite::report { class ReportViewerControl; }

class frmReportViewer : public QDialog {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);
    ~frmReportViewer() override;

    // Read while the window loads: whether the group tree is shown and may
    // be opened.
    void setShowGroupTree(bool show) { m_showGroupTree = show; }

    // Hands objReport to the viewer control and views it.
    void Form_Load();

    // Writes the report to <caption>-MM-DD-YYYY-HHmm.xlsx in the export
    // folder, stamped with the database server's clock ("… (2).xlsx" and on
    // when that file is there already), and says where; a failure says why
    // and claims nothing.
    void ExportReport();

    suite::report::ReportViewerControl* CRViewer1 = nullptr;
    QPushButton* cmdExport = nullptr;

    // The export file name for a caption and a server time.
    static QString exportFileName(const QString& caption, const QDateTime& serverTime);
    // The export folder: DIETARY_EXPORT_DIR, else the setting
    // "Reports/ExportFolder", else the desktop folder, else (when there is
    // no desktop folder) the home folder.
    static QString exportFolder();
    // Creates the file `fileName` in `folder`, or the first free
    // "<name> (n)<suffix>" beside it, and returns its path; "" with `why`
    // when none could be created.
    static QString reserveExportFile(const QString& folder, const QString& fileName, QString* why);

protected:
    void done(int result) override;

private:
    void Form_Unload();

    bool m_showGroupTree = false;
    bool m_unloaded = false;
};
