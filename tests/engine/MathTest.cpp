#include <gtest/gtest.h>

#include "engine/Math.h"
#include "engine/Object.h"

using namespace engine;

namespace {

void expectNear(Vec3 a, Vec3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

void expectNear(Vec2 a, Vec2 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
}

}  // namespace

TEST(Quat, EulerRoundTripStaysInRange) {
  const Vec3 cases[] = {{0, 0, 0},   {0, 90, 0},   {0, 0, 45},  {30, 60, 90}, {0, 0, -90},
                        {0, 180, 0}, {10, 350, 5}, {-30, 0, 0}, {89, 20, 40}, {0, -45, 720.5f},
                        {90, 30, 0}, {-90, 10, 20}};  // the last two at gimbal lock
  for (Vec3 in : cases) {
    SCOPED_TRACE(testing::Message() << in.x << "," << in.y << "," << in.z);
    Vec3 out = Quat::fromEuler(in).toEuler();
    for (float a : {out.x, out.y, out.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    // Different triples may name the same rotation; compare the rotations.
    Quat a = Quat::fromEuler(in), b = Quat::fromEuler(out);
    for (Vec3 v : {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}})
      expectNear(a.rotate(v), b.rotate(v));
  }
  expectNear(Quat::fromEuler({0, 0, -90}).toEuler(), {0, 0, 270});
  expectNear(Quat::fromEuler({30, 60, 90}).toEuler(), {30, 60, 90});
}

TEST(Quat, AppliesZThenXThenY) {
  Quat q = Quat::fromEuler({90, 90, 0});
  // x first (y axis -> z), then y (z -> x).
  expectNear(q.rotate({0, 1, 0}), {1, 0, 0});
  expectNear(Quat::fromEuler({0, 0, 90}).rotate({1, 0, 0}), {0, 1, 0});  // counter-clockwise
  Quat zx = Quat::fromEuler({90, 0, 90});
  expectNear(zx.rotate({1, 0, 0}), {0, 0, 1});  // z turns x to y, then x turns y to z
}

TEST(Quat, SlerpMidpointAndShorterArc) {
  Quat mid = Quat::slerp(Quat::identity(), Quat::fromEuler({0, 90, 0}), 0.5f);
  expectNear(mid.toEuler(), {0, 45, 0});
  // 350 degrees about y is 10 degrees the other way: the midpoint is at 355.
  Quat m2 = Quat::slerp(Quat::identity(), Quat::fromEuler({0, 350, 0}), 0.5f);
  expectNear(m2.toEuler(), {0, 355, 0});
  expectNear(Quat::slerp(Quat::identity(), Quat::fromEuler({0, 0, 30}), 2.0f).toEuler(),
             {0, 0, 30});
}

TEST(Affine, InverseUndoesAndSingularFails) {
  Affine m{0, 2, -3, 0, 10, 20};  // rotated 90 degrees, scaled 2 by 3, moved
  Affine inv;
  ASSERT_TRUE(m.invert(inv));
  expectNear(inv.apply(m.apply({1.5f, -2})), {1.5f, -2});
  expectNear((m * inv).apply({7, 8}), {7, 8});
  Affine flat{0, 0, 0, 1, 0, 0};
  EXPECT_FALSE(flat.invert(inv));
}

TEST(WorldMatrix, EdgeOnCardHasNoWidthAndChainsIn3D) {
  Object root("Root");
  Object* table = root.addChild("Table");
  table->setLocalPosition({100, 50, 0});
  table->setLocalScale(0.5f);
  Object* card = table->addChild("Card");
  card->setLocalPosition({40, 0, 0});
  card->setLocalEulerAngles({0, 90, 0});
  Affine m = card->worldMatrix();
  EXPECT_NEAR(m.a, 0, 1e-6);  // x axis seen end-on
  EXPECT_NEAR(m.b, 0, 1e-6);
  EXPECT_NEAR(m.d, 0.5f, 1e-6);
  expectNear(card->worldCenter(), {120, 50});
  EXPECT_NEAR(card->worldScale(), 0, 1e-6);
  // Turning back under a turned parent gives full width again: the chain is 3D.
  table->setLocalEulerAngles({0, 90, 0});
  card->setLocalEulerAngles({0, -90, 0});
  EXPECT_NEAR(card->worldMatrix().a, 0.5f, 1e-5);
  expectNear(card->eulerAngles(), {0, 0, 0});
  // Setting a world rotation under a turned parent.
  card->setRotation(Quat::fromEuler({0, 0, 30}));
  expectNear(card->eulerAngles(), {0, 0, 30});
}
