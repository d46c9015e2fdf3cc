// The six merge stickman templates and the configuration that names them.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Errors.h"
#include "game/merge/MergeStickmanKinds.h"
#include "game/merge/stickman/RagdollMergeStickmanView.h"
#include "tests/game/merge/stickman/StickmanWorld.h"

namespace {

using Engine::TypeId;
using Engine::TypeOf;
using StickmanTesting::StickmanWorld;
using StickmanTesting::ViewOf;

// Checks the merge stickman templates and their settings from lookup to physics: each kind is
// found through the configuration, instantiated and measured, then picked up and swung. The table
// from Kinds drives those first two tests. The later ones pass altered settings to StickmanWorld,
// and where these are bad they expect an Engine::ContentError whose file and JSON pointer lead to
// the wrong entry.
struct Kind {
    const char* templateName;
    TypeId kind;
    Game::MergeStickmanType type;
};

// Ties together the three ways a kind is named. Templates are looked up by type id and body sizes
// by enum value, so a row that mixed two kinds would measure one body against the size of another.
std::vector<Kind> Kinds() {
    return {
        {"BabyMergeStickman", TypeOf<Game::BabyMergeStickman>(), Game::MergeStickmanType::Baby},
        {"FatMergeStickman", TypeOf<Game::FatMergeStickman>(), Game::MergeStickmanType::Fat},
        {"GirlMergeStickman", TypeOf<Game::GirlMergeStickman>(), Game::MergeStickmanType::Girl},
        {"ManMergeStickman", TypeOf<Game::ManMergeStickman>(), Game::MergeStickmanType::Man},
        {"MuscularMergeStickman", TypeOf<Game::MuscularMergeStickman>(),
         Game::MergeStickmanType::Muscular},
        {"TeenagerMergeStickman", TypeOf<Game::TeenagerMergeStickman>(),
         Game::MergeStickmanType::Teenager},
    };
}

TEST(MergeStickmanTemplatesTest, EachKindHasItsTemplateAndItsOwnBody) {
    StickmanWorld world;
    // A set drops duplicates, so two kinds of equal height would leave fewer than six entries for
    // the last check.
    std::set<float> heights;
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.templateName);
        const Engine::ObjectTemplate* found = nullptr;
        ASSERT_TRUE(world.Config().TryGetMergeStickman(k.kind, found));
        // The lookup goes by type id, so the name shows that the right template came back.
        EXPECT_EQ(found->name, k.templateName);
        Engine::GameObject& root = world.GetEngine().Instantiate(*found);
        auto* controller = root.GetComponent<Game::BaseMergeStickmanController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetMergeStickmanType(), k.kind);
        EXPECT_EQ(controller->Model().GetMergeStickmanType(), k.kind);
        EXPECT_EQ(root.Layer(), 9);
        ASSERT_NE(root.GetComponent<Engine::BoxCollider>(), nullptr);

        // At least six bodies, each jointed to another one of the ragdoll.
        const auto& parts = ViewOf<Game::RagdollMergeStickmanView>(*controller).RagdollBodyParts();
        std::set<const Engine::Rigidbody*> jointed;
        for (Engine::CharacterJoint* joint :
             root.GetComponentsInChildren<Engine::CharacterJoint>()) {
            // Both ends of a joint go in, the body that carries it and the one it is connected to.
            // A part that has no joint of its own but holds others is therefore counted too.
            jointed.insert(joint->GetGameObject().GetComponent<Engine::Rigidbody>());
            jointed.insert(joint->ConnectedBody());
        }
        int jointedParts = 0;
        for (const auto& part : parts) {
            EXPECT_EQ(part->GetGameObject().Layer(), 12);
            // Only parts listed by the ragdoll view count; a jointed body that is absent from that
            // list adds nothing.
            jointedParts += jointed.count(part.Get()) > 0 ? 1 : 0;
        }
        EXPECT_GE(jointedParts, 6);

        const Game::MergeStickmanBody& body = world.Config().GetStickmanBody(k.type);
        Engine::Transform* head = nullptr;
        for (Engine::Transform* t : root.GetComponentsInChildren<Engine::Transform>())
            if (t->Name() == "Head")
                head = t;
        ASSERT_NE(head, nullptr);
        // The head's centre lies one head radius below the top: a height of 2 with a head radius
        // of 0.25 puts it at 1.75. This is a world position, so it relies on the root standing at
        // height 0.
        EXPECT_NEAR(head->Position().y, body.height - body.headRadius, 1e-4f);
        heights.insert(body.height);
    }
    EXPECT_EQ(heights.size(), 6u) << "the shipped kinds are told apart by size";
}

TEST(MergeStickmanTemplatesTest, AHeldStickmanHangsAndSwingsWithoutFlyingApart) {
    StickmanWorld world;
    const StickmanTesting::Plate plate = world.AddPlate({0.0f, 0.0f, 0.0f});
    for (const Kind& k : Kinds()) {
        SCOPED_TRACE(k.templateName);
        const Engine::ObjectTemplate* found = nullptr;
        ASSERT_TRUE(world.Config().TryGetMergeStickman(k.kind, found));
        Engine::GameObject& root = world.GetEngine().Instantiate(*found);
        auto& stickman = *root.GetComponent<Game::BaseMergeStickmanController>();
        // The stickman comes straight from its template, so the test assigns the plate itself
        // before the pick-up.
        stickman.SetPlateUnit(*plate.controller);
        world.World().StepFrames(2);
        stickman.PickUp();
        Engine::Transform& mover = *root.GetTransform().Find("Mover");
        const auto& parts = ViewOf<Game::RagdollMergeStickmanView>(stickman).RagdollBodyParts();
        // Taken after the pick-up but before the first drag frame, as the reference for the check
        // that the body moved.
        std::vector<glm::vec3> start;
        for (const auto& part : parts)
            start.push_back(part->GetTransform().Position());

        // Swing it to one side and back, then hold it still for three seconds: the parts are
        // looked at once the swing has died down, not in mid-swing, where a part's reach depends
        // on the swing's phase at the frame of looking.
        for (int frame = 0; frame < 250; ++frame)
            world.DragFrame(stickman, {frame < 50 ? 1.5f : -1.5f, 0.0f, 0.0f});

        // The allowed reach grows with the kind: at a height of 2 a part may end up less than 3
        // away from the mover.
        const float height = world.Config().GetStickmanBody(k.type).height;
        bool moved = false;
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const glm::vec3 p = parts[i]->GetTransform().Position();
            // A simulation that blows up shows as NaN or infinity. The assert ends the test there
            // instead of reporting every further part.
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
            EXPECT_LT(glm::length(p - mover.Position()), 1.5f * height) << parts[i]->Name();
            EXPECT_LT(glm::length(parts[i]->Velocity()), 20.0f) << parts[i]->Name();
            // One part that ends more than 0.05 from its start is enough, and the || keeps that
            // result for the rest of the loop.
            moved = moved || glm::length(p - start[i]) > 0.05f;
        }
        EXPECT_TRUE(moved) << "the loose body follows and swings";
        // The next kind uses the same plate, so the old body is removed, the plate marked free and
        // a frame run before the next round begins.
        world.GetEngine().Destroy(root);
        plate.controller->SetAsFree();
        world.World().StepFrames(1);
    }
}

TEST(MergeStickmanTemplatesTest, AKindWithoutATemplateIsNotFound) {
    // The baby is listed twice on purpose: a duplicate name is accepted and the kind is still
    // found.
    StickmanWorld world(
        nlohmann::json{{"mergeStickmanTemplates", {"BabyMergeStickman", "BabyMergeStickman"}}});
    const Engine::ObjectTemplate* found = nullptr;
    EXPECT_TRUE(world.Config().TryGetMergeStickman(TypeOf<Game::BabyMergeStickman>(), found));
    // The lookup above has left the baby's template in found, so the null check below shows that a
    // failed lookup clears its output instead of leaving the old pointer.
    EXPECT_FALSE(world.Config().TryGetMergeStickman(TypeOf<Game::FatMergeStickman>(), found));
    EXPECT_EQ(found, nullptr);
}

TEST(MergeStickmanTemplatesTest, TemplateNamesAreCheckedAgainstTheRegistry) {
    struct Case {
        nlohmann::json templates;
        std::string pointer;
        std::string text;
    };
    // The pointer ends in the index of the bad entry. In the first case entry 0 is a known
    // template, so the error has to name entry 1; text is a part of the message that must appear.
    const Case cases[] = {
        {{"BabyMergeStickman", "GiantMergeStickman"},
         "/mergeStickmanTemplates/1",
         "GiantMergeStickman"},
        {{"ProbeNotAStickman"}, "/mergeStickmanTemplates/0", "no merge stickman controller"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        StickmanWorld world(nlohmann::json{{"mergeStickmanTemplates", c.templates}}, false);
        // The builder adds nothing, so this name is registered but its object has no controller.
        // That separates the second case from the first, whose name is not registered at all.
        world.GetEngine().GetTemplates().Register(
            {"ProbeNotAStickman", [](Engine::GameObject&) {}});
        // Stands outside the try, so an error here fails the test: loading has to accept the
        // names, and only the registering step below may reject them.
        Game::LoadConfiguration(world.GetEngine());
        try {
            Game::RegisterMergeStickmanTemplates(world.GetEngine());
            // Reached only when nothing was thrown; without it a missing error would pass in
            // silence.
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(error.File().find("MergeStickmanConfig.json"), std::string::npos);
            EXPECT_EQ(error.Pointer(), c.pointer);
            EXPECT_NE(std::string(error.what()).find(c.text), std::string::npos) << error.what();
        }
    }
}

TEST(MergeStickmanTemplatesTest, BadValuesNameTheFileAndTheField) {
    struct Case {
        nlohmann::json patch;
        std::string pointer;
    };
    // Some rules are easy to miss. The X limits are given upper first, so {-2, 2} is rejected, and
    // Z limits need two numbers. Unknown keys such as "speed" or a body named "Giant" are errors,
    // not ignored, and so is a null body. A bad vector component is named by its index, so the -1
    // in targetScaleIn gives /targetScaleIn/1.
    const Case cases[] = {
        {{{"putDownEase", "Wobbly"}}, "/putDownEase"},
        {{{"positionXLimits", {-2, 2}}}, "/positionXLimits"},
        {{{"positionZLimits", {1}}}, "/positionZLimits"},
        {{{"targetScaleIn", {1, -1, 1}}}, "/targetScaleIn/1"},
        {{{"motionSpeed", -1}}, "/motionSpeed"},
        {{{"mergeStickmanTemplates", {""}}}, "/mergeStickmanTemplates/0"},
        {{{"stickmanBodies", {{"Giant", {{"height", 3}}}}}}, "/stickmanBodies/Giant"},
        {{{"stickmanBodies", {{"Baby", {{"limbRadius", 0.2}}}}}},
         "/stickmanBodies/Baby/limbRadius"},
        {{{"stickmanBodies", {{"Fat", {{"mass", 0}}}}}}, "/stickmanBodies/Fat/mass"},
        {{{"stickmanBodies", {{"Man", nullptr}}}}, "/stickmanBodies/Man"},
        {{{"speed", 1}}, "/speed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        StickmanWorld world(c.patch, false);
        try {
            // Loading alone has to throw; the test takes no further step that could find the bad
            // value.
            world.GetEngine().GetResources().Load<Game::MergeStickmanConfig>("MergeStickmanConfig");
            ADD_FAILURE() << "no error";
        } catch (const Engine::ContentError& error) {
            EXPECT_NE(error.File().find("MergeStickmanConfig.json"), std::string::npos);
            // rfind from position 0 matches only at the start, so the reported pointer may go
            // deeper than the expected one: /positionXLimits/0 would pass for /positionXLimits.
            EXPECT_EQ(error.Pointer().rfind(c.pointer, 0), 0u) << error.what();
        }
    }
}

}  // namespace
