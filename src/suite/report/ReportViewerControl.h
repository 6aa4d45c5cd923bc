#pragma once
// The report viewer control: pages of a report with paging, zoom, print,
// save as PDF and a side panel listing the report's groups.
#include "suite/report/Report.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QHBoxLayout;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace suite::report {

class PageView;

class ReportViewerControl : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewerControl(QWidget* parent = nullptr);
    ~ReportViewerControl() override;

    void setReportSource(ReportPtr report);
    ReportPtr reportSource() const { return m_report; }

    // Whether the group tree is shown, and whether the user may show it.
    void setDisplayGroupTree(bool shown);
    void setEnableGroupTree(bool enabled);
    bool isGroupTreeShown() const;
    bool isGroupTreeEnabled() const;

    // Lays the report out and shows its first page.
    void viewReport();

    int pageCount() const;
    void showPage(int page, double y = 0);

    // Zoom in percent; 0 fits the page width, -1 the whole page.
    void setZoom(int percent);

    // Print through the print dialog; save through a file dialog. Both go
    // through the program's dialog seam.
    void printReport();
    void savePdf();

    // A place on the toolbar for the window's own buttons.
    void addToolWidget(QWidget* widget);

    QTreeWidget* groupTree() const { return m_tree; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void updatePageLabel();
    void fillTree();
    void zoomChosen(int index);

    ReportPtr m_report;
    int m_page = 0;
    QHBoxLayout* m_tools = nullptr;
    QToolButton* m_first = nullptr;
    QToolButton* m_prev = nullptr;
    QToolButton* m_next = nullptr;
    QToolButton* m_last = nullptr;
    QToolButton* m_treeButton = nullptr;
    QLabel* m_pageLabel = nullptr;
    QComboBox* m_zoom = nullptr;
    QWidget* m_lastTool = nullptr; // the last tool a window added after the zoom
    QSplitter* m_split = nullptr;
    QTreeWidget* m_tree = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
};

} // namespace suite::report
