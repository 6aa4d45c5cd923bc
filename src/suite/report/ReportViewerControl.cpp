/*
 * Shows a report's laid-out pages one at a time, with a toolbar for paging, zoom, printing and
 * PDF, and a tree that jumps to groups. setReportSource() only stores the report; viewReport()
 * must follow, as it takes the document's address, fills the tree, sets the zoom and shows the
 * first page. The page view borrows that document, and paging, zoom, print and save all read it
 * from there. Paging goes through showPage(), which keeps the page index in range, and zoom
 * choices end in setZoom(), which resizes the page view.
 */
#include "suite/report/ReportViewerControl.h"
#include "suite/report/PageDocument.h"
#include "suite/ui/Dialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace suite::report {

// One page, painted at the chosen zoom.
class PageView : public QWidget {
public:
    explicit PageView(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pageView"));
        // The grey is filled in before paintEvent() runs, so it surrounds the paper and is all
        // that shows when there is no document.
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, QColor(128, 128, 128));
        setPalette(p);
    }

    // Borrowed from the report, which has to stay alive as long as this is set.
    const PageDocument* doc = nullptr;
    // Zero-based; showPage() keeps it within the document's pages.
    int page = 0;
    double zoom = 1.0; // on-screen pixels per point, before the device's own ratio

    // Grey margin on each side of the paper, in screen pixels, so it doesn't grow with the zoom.
    static constexpr int kGap = 12;

    QSize pageSize() const
    {
        if (!doc)
            return QSize(0, 0);
        return QSize(qRound(doc->pageSize.width() * zoom), qRound(doc->pageSize.height() * zoom));
    }
    // Has to run after a change of zoom: the scroll area takes its range from this fixed size. The
    // explicit update() repaints even when the size comes out the same.
    void relayout() { setFixedSize(pageSize() + QSize(2 * kGap, 2 * kGap)); update(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (!doc || doc->pages.isEmpty())
            return;
        const QRect r(QPoint(kGap, kGap), pageSize());
        // The shadow goes first, shifted by 3 pixels; the white paper then covers all but a strip
        // at the right and bottom.
        painter.fillRect(r.translated(3, 3), QColor(64, 64, 64));
        painter.fillRect(r, Qt::white);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        // Move first, then scale: the offset is in pixels and would be multiplied by the zoom the
        // other way round. From here on paintPage() draws in points from the paper's top left
        // corner.
        painter.translate(r.topLeft());
        painter.scale(zoom, zoom);
        doc->paintPage(painter, page);
    }
};

ReportViewerControl::ReportViewerControl(QWidget* parent) : QWidget(parent)
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(2);

    m_tools = new QHBoxLayout;
    m_tools->setContentsMargins(4, 4, 4, 0);
    // Each call appends to the toolbar, so the order of the calls is the order of the buttons from
    // left to right.
    auto tool = [this](const char* name, const QString& text, const QString& tip) {
        auto* b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(text);
        b->setToolTip(tip);
        b->setAutoRaise(true);
        m_tools->addWidget(b);
        return b;
    };
    m_treeButton = tool("cmdGroupTree", tr("Group Tree"), tr("Show or hide the group tree"));
    m_treeButton->setCheckable(true);
    auto* print = tool("cmdPrint", tr("Print..."), tr("Print the report"));
    auto* pdf = tool("cmdSavePdf", tr("Save PDF..."), tr("Save the report as a PDF file"));
    m_tools->addSpacing(12);
    m_first = tool("cmdFirstPage", QStringLiteral("|<"), tr("First page"));
    m_prev = tool("cmdPreviousPage", QStringLiteral("<"), tr("Previous page"));
    m_pageLabel = new QLabel(this);
    m_pageLabel->setObjectName(QStringLiteral("lblPage"));
    m_pageLabel->setMinimumWidth(90);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_tools->addWidget(m_pageLabel);
    m_next = tool("cmdNextPage", QStringLiteral(">"), tr("Next page"));
    m_last = tool("cmdLastPage", QStringLiteral(">|"), tr("Last page"));
    m_tools->addSpacing(12);
    m_zoom = new QComboBox(this);
    m_zoom->setObjectName(QStringLiteral("cboZoom"));
    m_zoom->setAccessibleName(QStringLiteral("Zoom"));
    // The item data is what setZoom() receives: 0 fits the width, a negative value fits the whole
    // page, a positive one is a percentage.
    m_zoom->addItem(tr("Page Width"), 0);
    m_zoom->addItem(tr("Whole Page"), -1);
    for (int z : {50, 75, 100, 125, 150, 200})
        m_zoom->addItem(QStringLiteral("%1%").arg(z), z);
    m_tools->addWidget(m_zoom);
    m_tools->addStretch(1);
    outer->addLayout(m_tools);

    m_split = new QSplitter(Qt::Horizontal, this);
    m_tree = new QTreeWidget(m_split);
    m_tree->setObjectName(QStringLiteral("tvwGroups"));
    m_tree->setHeaderHidden(true);
    m_scroll = new QScrollArea(m_split);
    m_scroll->setObjectName(QStringLiteral("scrPages"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(m_scroll);
    m_scroll->setWidget(m_view);
    // Extra width goes to the pages; the tree keeps its own when the window grows.
    m_split->setStretchFactor(0, 0);
    m_split->setStretchFactor(1, 1);
    m_split->setSizes({220, 900});
    outer->addWidget(m_split, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(m_prev, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { showPage(pageCount() - 1); });
    connect(print, &QToolButton::clicked, this, &ReportViewerControl::printReport);
    connect(pdf, &QToolButton::clicked, this, &ReportViewerControl::savePdf);
    connect(m_treeButton, &QToolButton::toggled, m_tree, &QWidget::setVisible);
    // Connected after the items are in, because adding the first item to an empty box already
    // changes the current index.
    connect(m_zoom, &QComboBox::currentIndexChanged, this, &ReportViewerControl::zoomChosen);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        showPage(item->data(0, Qt::UserRole).toInt(), item->data(0, Qt::UserRole + 1).toDouble());
    });
    updatePageLabel();
}

ReportViewerControl::~ReportViewerControl() = default;

void ReportViewerControl::setReportSource(ReportPtr report) { m_report = std::move(report); }

void ReportViewerControl::setDisplayGroupTree(bool shown)
{
    m_treeButton->setChecked(shown);
    // setChecked() emits toggled only on a change, so the tree is also set directly for when the
    // button already has this state.
    m_tree->setVisible(shown);
}

void ReportViewerControl::setEnableGroupTree(bool enabled) { m_treeButton->setEnabled(enabled); }

// Asks isHidden() and not isVisible(), which would be false as long as the window itself isn't
// shown.
bool ReportViewerControl::isGroupTreeShown() const { return !m_tree->isHidden(); }
bool ReportViewerControl::isGroupTreeEnabled() const { return m_treeButton->isEnabled(); }

int ReportViewerControl::pageCount() const { return m_view->doc ? m_view->doc->pageCount() : 0; }

void ReportViewerControl::viewReport()
{
    // Set before the calls below, which all read it. Without a report the tree ends up empty and
    // the label says there are no pages.
    m_view->doc = m_report ? &m_report->document() : nullptr;
    fillTree();
    zoomChosen(m_zoom->currentIndex());
    showPage(0);
}

void ReportViewerControl::fillTree()
{
    m_tree->clear();
    if (!m_view->doc)
        return;
    // The chain of open items, indexed by level. After each anchor it holds level + 1 entries: for
    // levels 0, 1, 1 the second 1 trims the chain back to the level 0 item and so becomes a
    // sibling of the first.
    QList<QTreeWidgetItem*> parents;
    for (const GroupAnchor& g : m_view->doc->groups) {
        while (parents.size() > g.level)
            parents.removeLast();
        QTreeWidgetItem* item = parents.isEmpty() ? new QTreeWidgetItem(m_tree) : new QTreeWidgetItem(parents.last());
        item->setText(0, g.label);
        // Page and height on the page, read back by the itemClicked handler.
        item->setData(0, Qt::UserRole, g.page);
        item->setData(0, Qt::UserRole + 1, g.y);
        while (parents.size() < g.level)
            parents << item; // a level without its own parent hangs under the last one
        parents << item;
    }
}

void ReportViewerControl::showPage(int page, double y)
{
    const int n = pageCount();
    // Callers may pass an index outside the document, as the buttons do with m_page - 1 and m_page
    // + 1; it is clamped here.
    m_page = n == 0 ? 0 : qBound(0, page, n - 1);
    m_view->page = m_page;
    m_view->update();
    // y is in points from the paper's top: 300 at zoom 1.5 scrolls to 450. The gap isn't added, so
    // the target lands 12 pixels below the top edge where the scroll range allows.
    m_scroll->verticalScrollBar()->setValue(qRound(y * m_view->zoom));
    updatePageLabel();
}

void ReportViewerControl::updatePageLabel()
{
    const int n = pageCount();
    m_pageLabel->setText(n == 0 ? tr("No pages") : tr("Page %1 of %2").arg(m_page + 1).arg(n));
    // With no pages m_page is 0, and all four buttons go grey.
    m_first->setEnabled(m_page > 0);
    m_prev->setEnabled(m_page > 0);
    m_next->setEnabled(m_page + 1 < n);
    m_last->setEnabled(m_page + 1 < n);
}

void ReportViewerControl::zoomChosen(int index) { setZoom(m_zoom->itemData(index).toInt()); }

// "Page Width" and "Whole Page" follow the window's size.
void ReportViewerControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_zoom->currentData().toInt() <= 0)
        zoomChosen(m_zoom->currentIndex());
}

void ReportViewerControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The viewport may not have had its final size when viewReport() ran on a hidden control, so
    // the fitted zooms are worked out again.
    zoomChosen(m_zoom->currentIndex());
}

void ReportViewerControl::setZoom(int percent)
{
    if (!m_view->doc)
        return;
    const QSizeF page = m_view->doc->pageSize;
    // Leaves out the gaps relayout() adds: a viewport 900 wide gives 876, and a page of 595 points
    // gets a zoom of about 1.47.
    const QSize area = m_scroll->viewport()->size() - QSize(2 * PageView::kGap, 2 * PageView::kGap);
    // Pixels per point at 100%: at 96 dpi it is 1.33, making a page of 595 points about 793 pixels
    // wide.
    const double screen = logicalDpiX() / 72.0;
    double zoom = screen * percent / 100.0;
    // The floor of 0.2 keeps the zoom positive when the viewport is smaller than the gaps and the
    // area turns negative.
    if (percent == 0)
        zoom = qMax(0.2, area.width() / page.width());
    else if (percent < 0)
        zoom = qMax(0.2, qMin(area.width() / page.width(), area.height() / page.height()));
    m_view->zoom = zoom;
    m_view->relayout();
}

void ReportViewerControl::printReport()
{
    if (!m_view->doc)
        return;
    const PageDocument& doc = *m_view->doc;
    QPrinter printer(QPrinter::HighResolution);
    // The size is given upright and the orientation turns it: 842 x 595 becomes 595 x 842 plus
    // Landscape. Passing the wide size with Landscape would swap the sides twice.
    printer.setPageSize(QPageSize(doc.pageSize.width() > doc.pageSize.height() ? doc.pageSize.transposed() : doc.pageSize,
                                  QPageSize::Point));
    printer.setPageOrientation(doc.pageSize.width() > doc.pageSize.height() ? QPageLayout::Landscape
                                                                            : QPageLayout::Portrait);
    printer.setDocName(window()->windowTitle().trimmed().isEmpty() ? m_report->title() : window()->windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setObjectName(QStringLiteral("dlgPrint"));
    dialog.setMinMax(1, doc.pageCount());
    if (suite::ui::execModal(&dialog) != QDialog::Accepted)
        return;
    // Both stay 0 unless a range or the current page was chosen. Page numbers here count from 1,
    // hence m_page + 1.
    int from = 0, to = 0;
    if (printer.printRange() == QPrinter::PageRange) {
        from = printer.fromPage();
        to = printer.toPage();
    } else if (printer.printRange() == QPrinter::CurrentPage) {
        from = to = m_page + 1;
    }
    if (!doc.print(printer, from, to))
        suite::ui::message(tr("The report could not be printed."), QMessageBox::Ok, tr("Print"), QMessageBox::Warning, this);
}

void ReportViewerControl::savePdf()
{
    if (!m_view->doc)
        return;
    QFileDialog dialog(this, tr("Save Report as PDF"));
    dialog.setObjectName(QStringLiteral("dlgSavePdf"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("PDF files (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The home folder, as the print dialog offers for printing to a file: a
    // documents folder that a machine lacks would leave the dialog in the
    // program's working folder.
    dialog.setDirectory(QDir::homePath());
    QString name = window()->windowTitle().trimmed();
    if (name.isEmpty())
        name = m_report->title().isEmpty() ? tr("Report") : m_report->title();
    // A slash would be read as a folder separator: "Sales 3/4" is offered as "Sales 3-4.pdf".
    dialog.selectFile(name.replace(QLatin1Char('/'), QLatin1Char('-')) + QStringLiteral(".pdf"));
    if (suite::ui::execModal(&dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString path = dialog.selectedFiles().first();
    QString why;
    if (!m_view->doc->savePdf(path, &why))
        suite::ui::message(tr("The report could not be saved: %1.").arg(why), QMessageBox::Ok, tr("Save PDF"),
                           QMessageBox::Warning, this);
}

void ReportViewerControl::addToolWidget(QWidget* widget)
{
    // Lands after the stretch, at the right end of the toolbar. The layout also makes the widget a
    // child of the viewer, which setTabOrder() needs, as both widgets must be in the same window.
    m_tools->addWidget(widget);
    // Tab reaches it with the other tools, before the pages.
    QWidget::setTabOrder(m_lastTool ? m_lastTool : m_zoom, widget);
    // The next widget added follows this one in the tab order; the first follows the zoom box.
    m_lastTool = widget;
}

} // namespace suite::report
