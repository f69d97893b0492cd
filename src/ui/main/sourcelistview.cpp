/*
 * Shows a TSourceList in a list view. TSourceListModel answers the view's questions from the list
 * and keeps m_count, the rows the views know of, in step through listChanged. The view copies the
 * list's selection into its own and the user's selection back, with m_syncing preventing each copy
 * from starting the other. A drag that starts inside the view becomes a MoveRow on the list, and
 * local files dropped from another program go out through filesDropped.
 */
#include "ui/main/sourcelistview.h"

#include "app/byte_names.h"
#include "app/paths.h"
#include "app/utils.h"
#include "lang/strings.h"
#include "sources/sourcelist.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QStyle>
#include <QUrl>

TSourceListModel::TSourceListModel(TSourceList& list, QObject* parent)
    : QAbstractListModel(parent), m_list(list), m_count(list.Count()) {
    connect(&m_list, &TSourceList::rowsChanged, this, &TSourceListModel::listChanged);
}

int TSourceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_count;
}

QVariant TSourceListModel::data(const QModelIndex& index, int role) const {
    // Until listChanged runs, the list can hold fewer rows than the views know of, so a row is
    // read only when both counts cover it.
    if (!index.isValid() || index.row() >= m_count || index.row() >= m_list.Count())
        return {};
    const TSourceRow& row = m_list.Row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // A name that is not UTF-8 shows in its readable form, not as the path of its alias.
        return ByteNames().Display(row.Caption);
    case Qt::ToolTipRole: {
        const QString mark = RowMark(row);
        return mark.isEmpty() ? ByteNames().Display(row.Caption)
                              : ByteNames().Display(row.Caption) + QLatin1Char('\n') + mark;
    }
    case Qt::AccessibleDescriptionRole:
        return RowMark(row);
    case Qt::DecorationRole:
        return RowIcon(row.ImageIndex);
    default:
        return {};
    }
}

Qt::ItemFlags TSourceListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    // Every index, including the invalid one for empty space, takes drops, so a row can be dropped
    // below the last one. Only real rows can be dragged.
    return flags | Qt::ItemIsDropEnabled;
}

Qt::DropActions TSourceListModel::supportedDropActions() const {
    return Qt::MoveAction | Qt::CopyAction;
}

QIcon TSourceListModel::RowIcon(int imageIndex) {
    // The desktop's icons where the theme has them; our own images otherwise.
    static const QIcon normal = QIcon::fromTheme(QStringLiteral("video-x-generic"),
                                                 QIcon(SkinsDir + QStringLiteral("imgListNormal.png")));
    static const QIcon error = QIcon::fromTheme(QStringLiteral("dialog-error"),
                                                QIcon(SkinsDir + QStringLiteral("imgListError.png")));
    static const QIcon done = QIcon::fromTheme(
        QStringLiteral("emblem-default"), QApplication::style()->standardIcon(QStyle::SP_DialogApplyButton));
    // Any index other than 1 or 2 gets the normal icon. The three icons are built once, on the
    // first call.
    return imageIndex == 1 ? error : imageIndex == 2 ? done : normal;
}

QString TSourceListModel::RowMark(const TSourceRow& row) {
    // What the mark of a row put back from the kept list stands for.
    if (row.State == TRowState::Done)
        return FormatStr(Str(Ids::IDS_MAIN_LIST_Converted), {ByteNames().DisplayText(row.Detail)});
    // A failed row has a mark only with the error image and a detail; otherwise the tooltip is the
    // caption alone.
    if (row.State == TRowState::Failed && row.ImageIndex == 1 && !row.Detail.isEmpty())
        return FormatStr(Str(Ids::IDS_MAIN_LIST_NotConverted), {ByteNames().DisplayText(row.Detail)});
    return {};
}

void TSourceListModel::listChanged() {
    // For example, if the views know 3 rows and the list now has 5, rows 3 and 4 are inserted. At
    // 3 every row is repainted, and at 2 the model is reset.
    const int count = m_list.Count();
    // Only an add makes the list longer, and it appends: the views learn of the new rows alone,
    // so a long add does not lay out the whole list again for every file.
    if (count > m_count) {
        beginInsertRows(QModelIndex(), m_count, count - 1);
        m_count = count;
        endInsertRows();
    } else if (count == m_count) {
        if (count > 0)
            emit dataChanged(index(0), index(count - 1));
    } else {
        // A shorter list does not say which rows went, so the views rebuild from scratch.
        beginResetModel();
        m_count = count;
        endResetModel();
    }
}

TSourceListView::TSourceListView(TSourceList& list, QWidget* parent)
    : QListView(parent), m_list(list), m_model(new TSourceListModel(list, this)) {
    setModel(m_model);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setIconSize(QSize(20, 18));
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&m_list, &TSourceList::selectionChanged, this, &TSourceListView::selectionFromList);
    connect(&m_list, &TSourceList::currentRowChanged, this, &TSourceListView::currentFromList);
    // A reset model forgets its selection: show the list's again.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TSourceListView::selectionFromList);
    // With the count unchanged the rows may now hold other entries, so the selection is read back
    // from the list.
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TSourceListView::selectionFromList);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TSourceListView::selectionToList);
}

void TSourceListView::selectionFromList() {
    if (m_syncing)
        return;
    // select() below fires selectionChanged, and the flag keeps selectionToList from writing that
    // change back into the list.
    m_syncing = true;
    QItemSelection selection;
    for (int row : m_list.SelectedRows())
        selection.select(m_model->index(row), m_model->index(row));
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_syncing = false;
}

void TSourceListView::selectionToList() {
    if (m_syncing)
        return;
    m_syncing = true;
    // Only rows that both the list and the model hold are written.
    const int count = std::min(m_list.Count(), m_model->rowCount());
    for (int row = 0; row < count; ++row)
        m_list.SetSelected(row, selectionModel()->isSelected(m_model->index(row)));
    m_syncing = false;
}

void TSourceListView::currentFromList(int index) {
    if (index < 0 || index >= m_model->rowCount())
        return;
    const QModelIndex current = m_model->index(index);
    // NoUpdate moves the focus and scrolls to it without touching the selection.
    selectionModel()->setCurrentIndex(current, QItemSelectionModel::NoUpdate);
    scrollTo(current);
}

void TSourceListView::MoveFocusedRowTo(int target) {
    const QModelIndex focused = currentIndex();
    if (!focused.isValid())
        return;
    // A negative target becomes Count(), so the row goes to the end.
    m_list.MoveRow(focused.row(), target < 0 ? m_list.Count() : target);
}

// A null drop, or one without local-file URLs, gives an empty list; any non-local URL is skipped.
QStringList DroppedPaths(const QMimeData* data) {
    QStringList paths;
    if (!data)
        return paths;
    // The path's bytes come from its percent-encoded form: a name that is not UTF-8 survives.
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << LocalPathOfUrl(url);
    }
    return paths;
}

void TSourceListView::dragEnterEvent(QDragEnterEvent* event) {
    // Drags from this view go through the base handling. Drags from other programs, which have no
    // source widget, are taken only when they carry URLs. Drags from other widgets of this program
    // are refused.
    if (event->source() == this) {
        QListView::dragEnterEvent(event);
    } else if (!event->source() && event->mimeData()->hasUrls()) {
        // Files from a file manager: the model has no say in them.
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TSourceListView::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() == this) {
        QListView::dragMoveEvent(event);
        // The proposed action is accepted whatever the base handler decided, so an internal drag
        // stays droppable over any spot of the view.
        event->acceptProposedAction();
    } else if (!event->source() && event->mimeData()->hasUrls()) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TSourceListView::dropEvent(QDropEvent* event) {
    if (event->source() == this) {
        const QModelIndex over = indexAt(event->position().toPoint());
        // Accepted as a copy, so the view removes nothing itself after the drag.
        event->setDropAction(Qt::CopyAction);
        event->accept();
        // Empty space below the rows gives an invalid index and so -1, which moves the row to the
        // end.
        MoveFocusedRowTo(over.isValid() ? over.row() : -1);
        return;
    }
    // Drags from elsewhere in the program, or ones without URLs, are refused here as in
    // dragEnterEvent.
    if (event->source() || !event->mimeData()->hasUrls()) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    emit filesDropped(DroppedPaths(event->mimeData()));
}
