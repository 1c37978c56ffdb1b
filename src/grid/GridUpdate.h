#pragma once

#include "grid/GridModel.h"

// Brackets a batch of grid changes in one update for the lifetime of the object, so that an
// exception in the middle of a fill still ends the update and leaves the grid usable.
class GridUpdate {
public:
    explicit GridUpdate(GridModel& model)
        : model(model) {
        model.beginUpdate();
    }
    ~GridUpdate() { model.endUpdate(); }

    GridUpdate(const GridUpdate&) = delete;
    GridUpdate& operator=(const GridUpdate&) = delete;

private:
    GridModel& model;
};
