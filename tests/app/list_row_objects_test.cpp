// The shell's GUI adapter tells the list box the name of the world object a row stands for: the hidden-object
// games give each row of their list of objects to find the object's description as its value, and the list
// finds a row by the object's name from it.
#include "fixtures/engine_fixture.h"

#include "app/subsystem_adapters.h"
#include "gui/gui_interface.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "schemas/scene_objects.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A list laid out as the play screen's list of objects to find: at (100, 600), its row template 24 to the
// right of it, three rows of 26 in a column and the columns 200 apart; four objects listed.
class ListRowObjects : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallSubsystemAdapters();
        auto* rowText = new CText;
        rowText->name = "row_text";
        rowText->id = 1;
        rowText->position = qelVector(24.0f, 10.0f);
        rowText->rect.width = 190;
        rowText->rect.height = 22;
        rows.controls.push_back(rowText);
        list.position = qelVector(100.0f, 600.0f);
        list.textId = 1;
        list.heightStep = 26.0f;
        list.maxInColumn = 3;
        list.widthStep = 200.0f;
        list.AttachChildInterface(5, &rows);
        const std::array<const char*, 4> names = {"demo_shell", "demo_lantern", "demo_gong", "demo_vase"};
        for (size_t i = 0; i < names.size(); ++i) {
            descs[i].name = names[i];
            descs[i].type = std::string(names[i]).substr(5);
            list.AddRowWithTag(std::wstring(descs[i].type.begin(), descs[i].type.end()),
                               reinterpret_cast<intptr_t>(&descs[i]), nullptr, 1);
        }
    }
    void TearDown() override {
        list.AttachChildInterface(-1, nullptr);
        EngineTest::TearDown();
    }
    std::array<THidingObjectDesc, 4> descs;
    CInterface rows;
    CBaseListBox list;
};

TEST_F(ListRowObjects, ARowIsFoundByTheNameOfItsObject) {
    // The middle of the row's column at the row's top, on the screen; (0, 0) for an object not listed.
    const struct {
        const char* name;
        qelVector at;
    } cases[] = {
        {"demo_shell", {100 + 24 + 100, 600}},
        {"demo_lantern", {100 + 24 + 100, 626}},
        {"demo_gong", {100 + 24 + 100, 652}},
        {"demo_vase", {100 + 24 + 200 + 100, 600}},
        {"demo_door", {0, 0}},
        {"shell", {0, 0}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list.GetRowPosByObjectName(c.name), c.at) << c.name;

    // A row past the visible rows is not looked at; the scroll moves the rows.
    list.maxVisible = 3;
    EXPECT_EQ(list.GetRowPosByObjectName("demo_vase"), qelVector(0.0f, 0.0f));
    list.scrollOffset = 20.0f;
    EXPECT_EQ(list.GetRowPosByObjectName("demo_lantern"), qelVector(224.0f, 606.0f));
}

} // namespace
