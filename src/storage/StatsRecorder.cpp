/*
 * Counts a finished game by loading the record of its draw mode, folding the game in and saving
 * it, after checking both records for the play's key.
 */
#include "storage/StatsRecorder.h"

#include "model/STable.h"
#include "storage/JSONStorage.h"
#include "storage/Stats.h"

std::string StatsRecorder::keyOf(const STable& table) {
    return table.getDealCode() + "/" + std::to_string(table.getPlayNumber());
}

bool StatsRecorder::isCounted(const STable& table) {
    const std::string key = keyOf(table);
    for (bool drawThree : {false, true}) {
        Stats record;
        if (JSONStorage::loadOrCreateStats(drawThree, record) && record.getLastCounted() == key)
            return true;
    }
    return false;
}

StatsRecorder::Result StatsRecorder::count(const STable& table) {
    if (isCounted(table))
        return Result::AlreadyCounted;
    const bool drawThree = table.isDrawThree();
    Stats record;
    JSONStorage::loadOrCreateStats(drawThree, record);
    record.gameFinished(table);
    // The key travels in the same record as the totals, so once they are saved the isCounted check
    // of a later try finds it.
    record.setLastCounted(keyOf(table));
    return JSONStorage::saveStats(record, drawThree) ? Result::Counted : Result::NotSaved;
}
