#pragma once

#include "engine/FileService.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace testsupport {

// A test that reads the game's shipped resources (pictures, sounds, string files) for its
// duration, and gives the file service back its search path afterwards.
class ShippedResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::FileService::instance().resourceDirectories();
        engine::FileService::instance().setResourceDirectories({QM_RESOURCE_DIR});
    }
    void TearDown() override { engine::FileService::instance().setResourceDirectories(saved_); }

private:
    std::vector<std::string> saved_;
};

} // namespace testsupport
