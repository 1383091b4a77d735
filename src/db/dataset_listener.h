#pragma once

namespace db {

// Told by a dataset what changed, so that a view can follow. Positions are visible row
// indexes. While the dataset's controls are disabled nothing is told; enabling them
// tells a single reset when anything changed meanwhile.
class DatasetListener {
public:
    virtual ~DatasetListener() = default;
    virtual void datasetReset() = 0;
    // A row is about to appear at, or leave, a position; the second call follows the change.
    virtual void rowAboutToBeInserted(int position) = 0;
    virtual void rowInserted(int position) = 0;
    virtual void rowAboutToBeRemoved(int position) = 0;
    virtual void rowRemoved(int position) = 0;
    virtual void rowChanged(int position) = 0;
    virtual void currentChanged(int position) = 0;
    virtual void stateChanged() = 0;
    // The dataset is being destroyed: the listener must not touch it any more.
    virtual void datasetDestroyed() = 0;
};

} // namespace db
