/* For kernels that give requests back inline (before 6.1.195): the same, as a helper. In the
   kernel's style, as the file it goes into. */
/* clang-format off */
static void dummy_giveback(struct dummy *dum, struct usb_ep *_ep,
			   struct dummy_request *req)
{
	spin_unlock(&dum->lock);
	usb_gadget_giveback_request(_ep, &req->req);
	spin_lock(&dum->lock);
}

