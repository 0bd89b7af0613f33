#include <gtest/gtest.h>

#include <vector>
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/Transform.h"
#include "Runtime/Misc/ComponentRequirement.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Network/SceneViewIDs.h"

namespace
{
    // The numbering of a scene's views, over game objects written as the data tool writes them:
    // each game object, then its components.
    class SceneViewIDsTest : public ::testing::Test
    {
    protected:
        void SetUp() override { PrepareNetworkTest(); }
        void TearDown() override
        {
            for (Kesto::GameObject* go : m_Objects)
                DestroyObjectImmediate(go);
        }
        Kesto::GameObject& Add(const char* name, int views)
        {
            Kesto::GameObject& go = CreateGameObjectWithComponents(name, "Transform", nullptr);
            m_Objects.push_back(&go);
            m_Written.push_back({ &go, int32_t(m_Written.size() + 1) });
            m_Written.push_back({ go.QueryComponentDerivedFrom(Transform::GetClassIDStatic()), int32_t(m_Written.size() + 1) });
            for (int i = 0; i < views; ++i)
            {
                Kesto::Component* view = AddComponentByName(go, "NetworkView", nullptr);
                EXPECT_NE(nullptr, view);
                m_Written.push_back({ view, int32_t(m_Written.size() + 1) });
            }
            return go;
        }
        std::vector<NetworkViewID> IDsOf(Kesto::GameObject& go)
        {
            std::vector<NetworkViewID> ids;
            for (int i = 0; i < go.GetComponentCount(); ++i)
                if (go.GetComponentAtIndex(i).IsDerivedFrom(NetworkView::GetClassIDStatic()))
                    ids.push_back(static_cast<NetworkView&>(go.GetComponentAtIndex(i)).GetViewID());
            return ids;
        }
        std::vector<Kesto::GameObject*> m_Objects;
        std::vector<ObjectToWrite> m_Written;
    };
}

// Views on two objects and two views on one object each get a scene ID of their own, in the order
// written, from 1; an object without a view takes none.
TEST_F(SceneViewIDsTest, EveryViewOfTheSceneTakesTheNextSceneID)
{
    Kesto::GameObject& greeter = Add("Greeter", 1);
    Add("Plain", 0);
    Kesto::GameObject& twice = Add("Twice", 2);
    EXPECT_EQ("", AssignSceneViewIDs("Main", m_Written));
    EXPECT_EQ(std::vector<NetworkViewID>{ NetworkViewID::Scene(0, 1) }, IDsOf(greeter));
    EXPECT_EQ((std::vector<NetworkViewID>{ NetworkViewID::Scene(0, 2), NetworkViewID::Scene(0, 3) }), IDsOf(twice));
}

// 16383 views fit; one more is refused, naming the scene and the object of the view beyond the
// last ID, and none is numbered.
TEST_F(SceneViewIDsTest, AViewBeyondTheLastSceneIDIsNamed)
{
    Kesto::GameObject& crowd = Add("Crowd", int(NetworkViewID::kMaxSceneID) - 1);
    Kesto::GameObject& last = Add("Last", 1);
    EXPECT_EQ("", AssignSceneViewIDs("Main", m_Written));
    EXPECT_EQ(NetworkViewID::Scene(0, NetworkViewID::kMaxSceneID), IDsOf(last)[0]);
    Kesto::GameObject& extra = Add("One Too Many", 2);
    EXPECT_EQ("the scene \"Harbor\" holds 16385 network views, more than the 16383 scene IDs can number: the first without one is on \"One Too Many\"",
        AssignSceneViewIDs("Harbor", m_Written));
    EXPECT_EQ(NetworkViewID(), IDsOf(extra)[0]);
    EXPECT_EQ(NetworkViewID::Scene(0, 1), IDsOf(crowd)[0]);
}
