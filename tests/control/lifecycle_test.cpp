// Class factories, interfaces, the library's unload answer, the property page, and what the
// control asks of its host: the about box and the design-time drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "control_library.h"

namespace brindle::testing {
namespace {

namespace dispid = abi::dispid;

// Creates an object of clsid through its factory and asks for T directly; the factory reference is
// released at the end of the statement.
template <class T>
client::Ref<T> Create(const abi::Guid& clsid) {
  void* object = nullptr;
  EXPECT_EQ(Factory(clsid)->createInstance(nullptr, T::kIid, &object), abi::kOk);
  return client::Ref<T>::adopt(static_cast<T*>(object));
}

TEST(BrindleLifecycle, UnloadIsAllowedOnlyWhenEveryObjectAndLockIsGone) {
  const ControlLibrary& library = Library();
  // Needs every object and factory from earlier tests to be gone, because the answer covers the
  // whole library.
  ASSERT_EQ(library.canUnloadNow(), abi::kOk);
  auto factory = Factory(abi::kClsidBrindle);
  // A held class factory alone already keeps the library loaded.
  EXPECT_EQ(library.canUnloadNow(), abi::kFalse);
  auto control = Create<abi::IDispatch>(abi::kClsidBrindle);
  auto page = Create<abi::IPropertyPage>(abi::kClsidBrindlePropPage);
  auto persist = control.query<abi::IPersistState>();
  // The lock outlives the factory reference released next.
  factory->lockServer(true);
  factory.reset();
  control.reset();
  EXPECT_EQ(library.canUnloadNow(), abi::kFalse);  // the page, a second interface and the lock
  page.reset();
  persist.reset();
  EXPECT_EQ(library.canUnloadNow(), abi::kFalse);  // the lock
  // A fresh factory is needed to unlock; the second unlock finds no lock left and fails, so
  // unlocks beyond the locks taken are refused.
  factory = Factory(abi::kClsidBrindle);
  EXPECT_EQ(factory->lockServer(false), abi::kOk);
  EXPECT_EQ(factory->lockServer(false), abi::kFail);
  factory.reset();
  EXPECT_EQ(library.canUnloadNow(), abi::kOk);
}

TEST(BrindleLifecycle, ClassObjectsAreServedOnlyForTheTwoClasses) {
  const ControlLibrary& library = Library();
  // Preset to a non-null value so the check below proves the failed call cleared it.
  void* object = &object;
  EXPECT_EQ(library.getClassObject(&abi::kLibidBrindle, &abi::IClassFactory::kIid, &object),
            abi::kClassNotAvailable);
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(library.getClassObject(&abi::kClsidBrindle, &abi::IClassFactory::kIid, nullptr),
            abi::kPointer);
  // Class objects are handed out only as IClassFactory, even for the control's own class.
  EXPECT_EQ(library.getClassObject(&abi::kClsidBrindle, &abi::IDispatch::kIid, &object),
            abi::kNoInterface);

  const auto factory = Factory(abi::kClsidBrindle);
  const auto outer = Factory(abi::kClsidBrindlePropPage);
  // Any outer object is refused as aggregation; the page's factory just serves as a non-null one.
  EXPECT_EQ(factory->createInstance(outer.get(), abi::IObject::kIid, &object), abi::kNoAggregation);
  EXPECT_EQ(factory->createInstance(nullptr, abi::IPropertyPage::kIid, &object), abi::kNoInterface);
  EXPECT_EQ(object, nullptr);
  // The two factories above are still held, so unloading is refused.
  EXPECT_EQ(library.canUnloadNow(), abi::kFalse);
}

// The object behind interface T, as its root interface.
template <class T>
abi::IObject* IdentityThrough(const client::Ref<abi::IObject>& object) {
  // The returned address is only compared; the caller's own reference keeps the object alive.
  const client::Ref<T> typed = object.template query<T>();
  return typed ? typed.template query<abi::IObject>().get() : nullptr;
}

TEST(BrindleLifecycle, ControlServesItsInterfacesWithOneIdentity) {
  const auto control = Create<abi::IObject>(abi::kClsidBrindle);
  EXPECT_EQ(IdentityThrough<abi::IDispatch>(control), control.get());
  EXPECT_EQ(IdentityThrough<abi::IPersistState>(control), control.get());
  EXPECT_EQ(IdentityThrough<abi::IControl>(control), control.get());

  void* dispatch = nullptr;
  // The control's own dispatch interface id gives the same pointer as IDispatch; this raw query
  // added a reference, which is released by hand below.
  ASSERT_EQ(control->queryInterface(abi::kDiidBrindle, &dispatch), abi::kOk);
  EXPECT_EQ(dispatch, control.query<abi::IDispatch>().get());
  static_cast<abi::IDispatch*>(dispatch)->release();

  void* none = &none;
  EXPECT_EQ(control->queryInterface(abi::IPropertyPage::kIid, &none), abi::kNoInterface);
  EXPECT_EQ(none, nullptr);
  // The events interface is not served by the control itself.
  EXPECT_EQ(control->queryInterface(abi::kDiidBrindleEvents, &none), abi::kNoInterface);
}

TEST(BrindleLifecycle, PropertyPageIsTheGeneralPageOfTheControl) {
  const auto page = Create<abi::IPropertyPage>(abi::kClsidBrindlePropPage);
  abi::PropertyPageInfo info{};
  ASSERT_EQ(page->getPageInfo(&info), abi::kOk);
  EXPECT_EQ(info.dialogId, 200);
  EXPECT_STREQ(info.caption, "General");
  EXPECT_GT(std::string(info.staticText).size(), 0u);
  EXPECT_FALSE(page.query<abi::IDispatch>());

  abi::Guid pageClass{};
  const auto control = Create<abi::IControl>(abi::kClsidBrindle);
  ASSERT_EQ(control->getPropertyPage(&pageClass), abi::kOk);
  EXPECT_EQ(pageClass, abi::kClsidBrindlePropPage);
}

// A host that records what the control asks of it.
class RecordingHost final : public abi::IHostSite, public abi::ICanvas {
 public:
  // Answers only for the root and host-site interfaces; ICanvas is not served through a query.
  abi::Result queryInterface(const abi::Guid& iid, void** object) override {
    *object = iid == abi::IObject::kIid || iid == abi::IHostSite::kIid ? this : nullptr;
    if (*object == nullptr) return abi::kNoInterface;
    addRef();
    return abi::kOk;
  }
  uint32_t addRef() override { return ++refs; }
  // Only counts, so the test can see the control's hold; reaching zero frees nothing.
  uint32_t release() override { return --refs; }  // lives on the test's stack

  // Each request becomes one line in calls, so the test compares the whole sequence in order.
  abi::Result showModalDialog(const abi::DialogTemplate& dialog) override {
    calls.push_back(std::string("dialog ") + dialog.title + " | " + dialog.text + " | " +
                    dialog.buttonText + " | " + dialog.fontName + " " +
                    std::to_string(dialog.fontPointSize));
    return abi::kOk;
  }
  void fillRect(const abi::Rect& r, abi::StockBrush brush) override {
    calls.push_back("fill " + Text(r) + (brush == abi::StockBrush::kWhite ? " white" : " other"));
  }
  void ellipse(const abi::Rect& r) override { calls.push_back("ellipse " + Text(r)); }

  static std::string Text(const abi::Rect& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
  }

  // Starts at 1 for the test's own reference, so 2 means the control holds the site.
  uint32_t refs = 1;
  std::vector<std::string> calls;
};

TEST(BrindleLifecycle, AboutBoxAndDrawingGoThroughTheHostSite) {
  RecordingHost host;
  const abi::Rect bounds = {10, 20, 110, 70};
  {
    const client::Dispatcher control = NewControl();
    const auto placed = Query<abi::IControl>(control);

    // Without a site there is nobody to show or draw for.
    const client::Reply unseated = control.call(dispid::kAboutBox);
    // With no site the about box still succeeds, with an empty result, and draw answers kFalse
    // without touching the host.
    EXPECT_EQ(unseated.status(), abi::kOk);
    EXPECT_EQ(unseated.value().type, abi::VariantType::kEmpty);
    EXPECT_EQ(placed->draw(&host, bounds), abi::kFalse);
    EXPECT_TRUE(host.calls.empty());

    ASSERT_EQ(placed->setHostSite(&host), abi::kOk);
    // setHostSite took one reference on the site.
    EXPECT_EQ(host.refs, 2u);
    EXPECT_EQ(control.call(dispid::kAboutBox).status(), abi::kOk);
    EXPECT_EQ(placed->draw(&host, bounds), abi::kOk);
    // A null canvas is refused with kPointer and records nothing, so the list below holds only the
    // two successful requests.
    EXPECT_EQ(placed->draw(nullptr, bounds), abi::kPointer);
    EXPECT_EQ(host.calls, (std::vector<std::string>{
                              "dialog About Brindle Control | Brindle Control, Version 1.0 | OK | "
                              "MS Sans Serif 8",
                              "fill 10,20,110,70 white", "ellipse 10,20,110,70"}));
  }
  EXPECT_EQ(host.refs, 1u) << "the control keeps its site until it goes";
}

}  // namespace
}  // namespace brindle::testing
