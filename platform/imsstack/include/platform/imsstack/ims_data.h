// The IMS stack's base classes as its interface declares them: every request, answer and
// notification object that crosses between the stack and its client derives from ImsData.
#ifndef PLATFORM_IMSSTACK_IMS_DATA_H
#define PLATFORM_IMSSTACK_IMS_DATA_H

class Object {
 public:
  virtual ~Object() = default;
};

class ImsData : public Object {
 public:
  // The stack's word starts at -1 in every object its client builds; id is the request code or
  // notify id.
  explicit ImsData(int id) : id_(id) {}
  ~ImsData() override = default;

  // Kept for the stack's own use; its client never calls it.
  virtual void Reserved() {}
  virtual int GetId() const { return id_; }
  virtual void SetId(int id) { id_ = id; }
  int Word() const { return word_; }

 private:
  int word_ = -1;
  int id_;
};

#endif  // PLATFORM_IMSSTACK_IMS_DATA_H
